// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/Trenink.h"

#include "catalogue/CviceniSNakresem.h"
#include "page/BandedJpeg.h"
#include "page/PainterCanvas.h"
#include "page/RecordedPage.h"
#include "platform/Jpeg.h"
#include "platform/Rounding.h"
#include "sheet/Cviceni.h"
#include "support/NoLeakedWindows.h"
#include "support/WorkDir.h"

#include <QBuffer>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <optional>

namespace {

// A drawing with fine detail everywhere: one-pixel lines in three directions on white, so that
// any pixel of a stretched cell that came out differently would show.
QImage detailedDrawing(const QColor &colour)
{
    QImage image(240, 450, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(colour, 1));
    for (int i = 0; i < 450; i += 9) {
        painter.drawLine(0, i, 239, 449 - i);
        painter.drawLine(i % 240, 0, i % 240, 449);
        painter.drawLine(0, i, 239, i);
    }
    return image;
}

// The whole page drawn at once onto one bitmap, as printing and the old save did.
QImage wholePage(const TTrenink &plan, QSize size)
{
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    TPainterCanvas canvas(painter);
    plan.Vykresli(canvas, size.width(), size.height());
    return page;
}

// The bands of the recorded page put together.
QImage pageFromBands(const TRecordedPage &page, int rows)
{
    QImage result(page.size(), QImage::Format_RGB32);
    QImage band(page.size().width(), rows, QImage::Format_RGB32);
    for (int top = 0; top < page.size().height(); top += rows) {
        page.drawBand(band, top);
        const int count = qMin(rows, page.size().height() - top);
        for (int y = 0; y < count; ++y)
            memcpy(result.scanLine(top + y), band.constScanLine(y), size_t(band.bytesPerLine()));
    }
    return result;
}

QString firstDifference(const QImage &a, const QImage &b)
{
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("first difference at %1,%2").arg(x).arg(y);
        }
    }
    return QString();
}

} // namespace

// A saved page is drawn and encoded a band of rows at a time; it must be the page drawn whole.
class TestBandedSave : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void bandsAreThePageDrawnWhole_data();
    void bandsAreThePageDrawnWhole();
    void pageMeasuresAsTheBitmapDoes();
    void frameAndSeparatorStayCrisp_data();
    void frameAndSeparatorStayCrisp();

private:
    std::optional<WorkDir> m_work;
    std::optional<TTrenink> m_plan;
};

void TestBandedSave::initTestCase()
{
    m_work.emplace();
    QVERIFY(m_work->isValid());
    m_plan.emplace();
    const QColor colours[] = {Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::black};
    const QList<TCviceniSNakresem *> drawn = {m_plan->FCviceni1, m_plan->FCviceni2,
                                              m_plan->FCviceni3, m_plan->FCviceni4};
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("nakres%1.jpg").arg(i);
        m_work->addDrawing(name, detailedDrawing(colours[i]));
        drawn[i]->FObrazek = QStringLiteral("cviceni/") + name;
        drawn[i]->NastavMinuty(10 + i);
        drawn[i]->FPopis = {QStringLiteral("Přihrávky ve dvojicích, střelba z první."),
                            QStringLiteral("Brankář vyráží střely do strany, hráči dorážejí.")};
    }
    const QList<TCviceni *> rows = {m_plan->FRozbehani, m_plan->FRozchytani, m_plan->FKondice,
                                    m_plan->FVyklus, m_plan->FHra};
    for (TCviceni *row : rows) {
        row->NastavMinuty(15);
        row->FKomentar->setText(QStringLiteral("Rozcvičení s míčky v kruhu, protažení dolních "
                                               "končetin, dynamický strečink, přesilová hra."));
    }
    m_plan->FHlavicka.FDruzstvo = QStringLiteral("Junioři A");
    m_plan->FHlavicka.FObdobi = QStringLiteral("Přípravné období");
    m_plan->FHlavicka.FDatum = QStringLiteral("12. 9. 2024");
    m_plan->FHlavicka.FCislo = QStringLiteral("14");
    m_plan->FHlavicka.FZamereni = QStringLiteral("nácvik útoku; trénink střelby; brankáři; ");
}

void TestBandedSave::cleanupTestCase()
{
    m_plan.reset();
    m_work.reset();
    QVERIFY(noWindowLeaked());
}

// Bands of one row and of small odd heights cut through every text, picture, the frame and the
// separator somewhere; the default height is what the save uses.
void TestBandedSave::bandsAreThePageDrawnWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height"); // 0: by the picture height rule
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("drawers");
    QTest::newRow("250, rows of 1") << 250 << 0 << 1 << 0;
    QTest::newRow("800, rows of 1") << 800 << 0 << 1 << 0;
    QTest::newRow("800, bands of 7") << 800 << 0 << 7 << 0;
    QTest::newRow("800, bands of 7, two drawing threads") << 800 << 0 << 7 << 2;
    QTest::newRow("800, bands of 64") << 800 << 0 << 64 << 0;
    QTest::newRow("800, as saved") << 800 << 0 << 0 << 0;
    QTest::newRow("1001, bands of 13") << 1001 << 0 << 13 << 0;
    QTest::newRow("2480, bands of 37") << 2480 << 0 << 37 << 0;
    QTest::newRow("2480, as saved") << 2480 << 0 << 0 << 0;
    QTest::newRow("4960, as saved") << 4960 << 0 << 0 << 0;
    QTest::newRow("4960, two drawing threads") << 4960 << 0 << 0 << 2;
    // A page so high that its bigger letters are beyond the glyph cache and go through tiles.
    QTest::newRow("800 x 12000, bands of 37") << 800 << 12000 << 37 << 0;
    QTest::newRow("800 x 12000, as saved") << 800 << 12000 << 0 << 2;
}

void TestBandedSave::bandsAreThePageDrawnWhole()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, rows);
    QFETCH(int, drawers);
    const QSize size(width, height > 0 ? height : int(pictureHeight(width)));
    TRecordedPage page(size);
    m_plan->Vykresli(page, size.width(), size.height());
    const QImage whole = wholePage(*m_plan, size);
    const int bandRows = rows > 0 ? rows : BandedJpeg::bandRows(width);

    const QImage banded = pageFromBands(page, bandRows);
    QVERIFY2(banded == whole, qPrintable(firstDifference(banded, whole)));

    QByteArray bytes;
    QBuffer file(&bytes);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(BandedJpeg::write(page, file, rows, drawers));
    QVERIFY(bytes == Jpeg::encode(whole));
}

// The page keeps the widths it has measured: every setting of the font must still get its own,
// the same text measured in another font before or not.
void TestBandedSave::pageMeasuresAsTheBitmapDoes()
{
    QImage bitmap(10, 10, QImage::Format_RGB32);
    QPainter painter(&bitmap);
    TPainterCanvas canvas(painter);
    const QStringList texts = {QStringLiteral("Přesilová hra"), QStringLiteral("000 min"),
                               QString()};
    struct Setting {
        const char *name;
        int height;
        bool bold;
    };
    const Setting settings[] = {{"Arial", -12, false},
                                {"Arial", -12, true},
                                {"Arial", -40, false},
                                {"Times New Roman", -12, false},
                                {"Arial", 12, false}};
    for (int pass = 0; pass < 2; ++pass) {
        TRecordedPage page(QSize(800, 1000));
        for (const Setting &setting : settings) {
            for (TCanvas *surface :
                 {static_cast<TCanvas *>(&page), static_cast<TCanvas *>(&canvas)}) {
                surface->SetFontName(QString::fromLatin1(setting.name));
                surface->SetFontHeight(setting.height);
                surface->SetFontBold(setting.bold);
            }
            for (const QString &text : texts) {
                QVERIFY2(page.TextWidth(text) == canvas.TextWidth(text),
                         qPrintable(QStringLiteral("%1 %2%3, pass %4: %5")
                                        .arg(QString::fromLatin1(setting.name))
                                        .arg(setting.height)
                                        .arg(setting.bold ? QStringLiteral(" bold") : QString())
                                        .arg(pass)
                                        .arg(text)));
            }
        }
    }
}

void TestBandedSave::frameAndSeparatorStayCrisp_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("800") << 800;
    QTest::newRow("2480") << 2480;
}

// Smoothed text and pictures, but the frame and the separator are whole pixels of black on
// white: pen widths u and 2u, centred on the page edges and on the separator's y.
void TestBandedSave::frameAndSeparatorStayCrisp()
{
    QFETCH(int, width);
    const QSize size(width, int(pictureHeight(width)));
    const QImage page = wholePage(*m_plan, size);
    const int u = pageUnitU(width);
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    const int midY = size.height() - 3 * u;
    // The extra pixel of an even pen lies before the edge's path: outside at the left, inside
    // at the right.
    const int left = u - u / 2, right = u / 2 + 1;
    for (int x = 0; x < left; ++x)
        QCOMPARE(page.pixel(x, midY), black);
    for (int x = 0; x < right; ++x)
        QCOMPARE(page.pixel(size.width() - 1 - x, midY), black);
    QCOMPARE(page.pixel(left, midY), white);
    QCOMPARE(page.pixel(size.width() - 1 - right, midY), white);

    // The separator: the first black row in the right margin, where no text goes, below the
    // frame; 2u rows thick.
    const int margin = size.width() - 3 * u;
    int top = u;
    while (top < size.height() / 2 && page.pixel(margin, top) != black)
        ++top;
    QVERIFY(top < size.height() / 2);
    QCOMPARE(page.pixel(margin, top - 1), white);
    for (int y = top; y < top + 2 * u; ++y) {
        for (const int x : {0, size.width() / 3, size.width() - 1})
            QCOMPARE(page.pixel(x, y), black);
    }
    QCOMPARE(page.pixel(margin, top + 2 * u), white);
}

QTEST_MAIN(TestBandedSave)
#include "tst_bandedsave.moc"
