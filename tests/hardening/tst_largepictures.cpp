// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures at the edges of size: a catalogue drawing of 10,000 x 10,000 pixels is shown and
// drawn from its top-left 240 x 450 pixels. The picker decodes no further than that part; the
// plan decodes the drawing to its end, keeping only that part, so that damage anywhere in it
// stops the page. And the widest plan the save accepts fits the JPEG format.

#include "HardeningSupport.h"
#include "support/BigDrawing.h"
#include "support/PickerScope.h"

#include "catalogue/CviceniSNakresem.h"
#include "page/PainterCanvas.h"
#include "plan/Trenink.h"
#include "platform/Errors.h"
#include "platform/Jpeg.h"
#include "platform/Rounding.h"
#include "support/NoLeakedWindows.h"
#include "support/RecordingCanvas.h"
#include "support/ReporterRecorder.h"
#include "wizard/Vystup.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <optional>

namespace {

constexpr int Huge = 10000;
const QString BigPath = QStringLiteral("cviceni/big.jpg");
const QSize Shown(240, 450);

// Whether two colours differ by no more than JPEG's loss in any channel.
bool similar(const QColor &a, const QColor &b)
{
    constexpr int tolerance = 40;
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// The quadrants' colours at their centres in an image of the drawing's part scaled to size.
void checkQuadrants(const QImage &image, QPoint origin = QPoint(), QSize size = Shown)
{
    const int w = size.width();
    const int h = size.height();
    const QPoint centres[] = {
        {w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const QColor actual = image.pixelColor(origin + centres[quadrant]);
        QVERIFY2(similar(actual, BigDrawing::quadrantColour(quadrant)),
                 qPrintable(QStringLiteral("quadrant %1: %2").arg(quadrant).arg(actual.name())));
    }
}

// The first row from the top at which the column holds the colour, or -1.
int firstRowOf(const QImage &image, int x, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y) {
        if (similar(image.pixelColor(x, y), colour))
            return y;
    }
    return -1;
}

QImage solid(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestLargePictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void decodesOnlyTheShownPart();
    void shownPartNeedsNoMoreOfTheFile();
    void pickerShowsTheTopLeft();
    void slotDrawsTheTopLeft();
    void slotDecodesTheWholeDrawing();
    void savedPlanShowsTheTopLeft();

    void widestSaveFitsTheFormat();
    void encodesTheWidestPlan();
    void formatLimits_data();
    void formatLimits();

private:
    std::optional<WorkDir> m_work;
    std::optional<ReporterRecorder> m_reporter;
};

// One huge drawing for all the tests: writing it takes a while.
void TestLargePictures::initTestCase()
{
    m_work.emplace();
    QVERIFY(m_work->isValid());
    QVERIFY(QDir().mkdir(QStringLiteral("cviceni")));
    QVERIFY(BigDrawing::write(BigPath, Huge, Huge));
    QVERIFY(writeFile(QStringLiteral("cviceni/empty.jpg"), Jpeg::encode(solid(8, 8, Qt::white))));
}

void TestLargePictures::cleanupTestCase()
{
    m_work.reset();
}

void TestLargePictures::init()
{
    m_reporter.emplace();
}

void TestLargePictures::cleanup()
{
    QCOMPARE(m_reporter->errors, QStringList());
    m_reporter.reset();
    QVERIFY(noWindowLeaked());
}

void TestLargePictures::decodesOnlyTheShownPart()
{
    QCOMPARE(Jpeg::readSize(BigPath), QSize(Huge, Huge));
    const QImage part = Jpeg::readFile(BigPath, Shown);
    QCOMPARE(part.size(), Shown);
    checkQuadrants(part);
}

// The file cut to a quarter still holds the rows shown, so the shown part decodes from it as
// from the whole file: the decoder stops reading once it has them.
void TestLargePictures::shownPartNeedsNoMoreOfTheFile()
{
    const QByteArray whole = readFile(BigPath);
    QVERIFY(whole.size() > 100000);
    const QByteArray quarter = whole.left(whole.size() / 4);
    const QImage fromQuarter = Jpeg::decode(quarter, Shown);
    QCOMPARE(fromQuarter.size(), Shown);
    QCOMPARE(fromQuarter, Jpeg::readFile(BigPath, Shown));
}

void TestLargePictures::pickerShowsTheTopLeft()
{
    const PickerScope picker;
    QVERIFY(!SeznamVzoru.isEmpty());
    QCOMPARE(SeznamVzoru.first(), QStringLiteral("big.jpg"));
    const QImage shown = picker.dialog.ui.Image1->pixmap().toImage();
    QCOMPARE(shown.size(), Shown);
    checkQuadrants(shown);
}

void TestLargePictures::slotDrawsTheTopLeft()
{
    TCviceniSNakresem slot;
    slot.FObrazek = BigPath;

    TRecordingCanvas recording;
    slot.VykresliObrazek(recording, 198, 371, 4, 30);
    const QList<TRecordingCanvas::Call> copies = recording.calls(TRecordingCanvas::Op::CopyRect);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies[0].sourceRect, QRect(QPoint(0, 0), Shown));
    QCOMPARE(copies[0].sourceSize, Shown);

    QImage page = solid(300, 450, Qt::white);
    QPainter painter(&page);
    TPainterCanvas canvas(painter);
    slot.VykresliObrazek(canvas, 120, 225, 10, 20);
    painter.end();
    checkQuadrants(page, QPoint(10, 20), QSize(120, 225));
}

// The quarter of the file that is enough for the picker is not enough for the plan.
void TestLargePictures::slotDecodesTheWholeDrawing()
{
    const QString quarterPath = QStringLiteral("cviceni/quarter.jpg");
    const QByteArray whole = readFile(BigPath);
    QVERIFY(writeFile(quarterPath, whole.left(whole.size() / 4)));
    QCOMPARE(Jpeg::readFile(quarterPath, Shown).size(), Shown);

    TCviceniSNakresem slot;
    slot.FObrazek = quarterPath;
    TRecordingCanvas recording;
    QVERIFY_THROWS_EXCEPTION(EJpegError, slot.VykresliObrazek(recording, 198, 371, 4, 30));
    QVERIFY(recording.calls().isEmpty());
    QVERIFY(QFile::remove(quarterPath));

    // The whole file decodes to the same part as the picker shows.
    QCOMPARE(Jpeg::readFileInFull(BigPath, Shown), Jpeg::readFile(BigPath, Shown));
}

void TestLargePictures::savedPlanShowsTheTopLeft()
{
    TTrenink plan;
    plan.FCviceni1->FObrazek = BigPath;
    const QString target = m_work->filePath(QStringLiteral("trenink.jpg"));
    Vystup::setSaveDialog([&](QWidget *, const QString &) { return target; });
    Vystup::UlozitPlan(plan, QStringLiteral("800"), nullptr);
    Vystup::setSaveDialog({});

    // The first picture cell spans x = 4 to 201: its left half shows the red quadrant above
    // the blue one, its right half the green above the yellow.
    const QImage saved = Jpeg::readFile(target);
    QCOMPARE(saved.size(), QSize(800, 1131));
    const int red = firstRowOf(saved, 50, BigDrawing::quadrantColour(0));
    const int yellow = firstRowOf(saved, 150, BigDrawing::quadrantColour(3));
    QVERIFY2(red > 0 && yellow > red + 100,
             qPrintable(QStringLiteral("%1 %2").arg(red).arg(yellow)));
}

void TestLargePictures::widestSaveFitsTheFormat()
{
    QCOMPARE(pictureHeight(46322), qint64(65499));
    QVERIFY(pictureHeight(46322) <= Jpeg::MaxDimension);
    QCOMPARE(pictureHeight(46323), qint64(65501));
    QVERIFY(pictureHeight(46323) > Jpeg::MaxDimension);
}

// A plan page 46322 pixels wide, cut to a few rows: the bitmap of a whole one takes 12 GB.
void TestLargePictures::encodesTheWidestPlan()
{
    QImage image = solid(46322, 16, BigDrawing::quadrantColour(0));
    QPainter painter(&image);
    painter.fillRect(QRect(23161, 0, 23161, 16), BigDrawing::quadrantColour(2));
    painter.end();

    QBuffer file;
    QVERIFY(file.open(QIODevice::WriteOnly));
    Jpeg::write(image, file);
    const QImage decoded = Jpeg::decode(file.data());
    QCOMPARE(decoded.size(), image.size());
    QVERIFY(similar(decoded.pixelColor(0, 8), BigDrawing::quadrantColour(0)));
    QVERIFY(similar(decoded.pixelColor(23150, 8), BigDrawing::quadrantColour(0)));
    QVERIFY(similar(decoded.pixelColor(23170, 8), BigDrawing::quadrantColour(2)));
    QVERIFY(similar(decoded.pixelColor(46321, 15), BigDrawing::quadrantColour(2)));
}

void TestLargePictures::formatLimits_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fits");
    QTest::newRow("widest") << QSize(Jpeg::MaxDimension, 8) << true;
    QTest::newRow("tallest") << QSize(8, Jpeg::MaxDimension) << true;
    QTest::newRow("one wider") << QSize(Jpeg::MaxDimension + 1, 8) << false;
    QTest::newRow("one taller") << QSize(8, Jpeg::MaxDimension + 1) << false;
}

void TestLargePictures::formatLimits()
{
    QFETCH(QSize, size);
    QFETCH(bool, fits);
    const QImage image = solid(size.width(), size.height(), Qt::gray);
    if (fits) {
        QCOMPARE(Jpeg::decode(Jpeg::encode(image)).size(), size);
    } else {
        QVERIFY_THROWS_EXCEPTION(EJpegError, Jpeg::encode(image));
    }
}

QTEST_MAIN(TestLargePictures)
#include "tst_largepictures.moc"
