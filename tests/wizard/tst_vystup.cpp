// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ActiveWindow.h"
#include "support/DamagedDrawing.h"
#include "support/ForwardingCanvas.h"
#include "support/JpegMarkers.h"
#include "support/ModalWindows.h"
#include "support/NoLeakedWindows.h"
#include "support/OutputTestBase.h"
#include "support/Poppler.h"
#include "support/WorkDir.h"

#include "catalogue/CviceniSNakresem.h"
#include "page/Canvas.h"
#include "page/PainterCanvas.h"
#include "plan/Trenink.h"
#include "platform/Jpeg.h"
#include "sheet/Cviceni.h"
#include "wizard/GUI.h"
#include "wizard/Vystup.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

// The four drawn slots' fixture drawings: solid colours that a JPEG keeps recognisable.
struct Fixture {
    const char *name;
    QColor colour;
};
const Fixture Fixtures[] = {
    {"cervena.jpg", QColor(210, 40, 40)},
    {"zelena.jpg", QColor(40, 170, 60)},
    {"modra.jpg", QColor(40, 60, 200)},
    {"zluta.jpg", QColor(235, 200, 30)},
};
const QColor EmptyColour(150, 150, 150);

void writeDrawing(const QString &path, const QColor &colour)
{
    QImage image(240, 450, QImage::Format_RGB32);
    image.fill(colour);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(Jpeg::encode(image)) > 0);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool near(const QColor &actual, const QColor &expected, int tolerance = 30)
{
    return qAbs(actual.red() - expected.red()) <= tolerance &&
           qAbs(actual.green() - expected.green()) <= tolerance &&
           qAbs(actual.blue() - expected.blue()) <= tolerance;
}

bool dark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 100;
}

bool light(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) > 180;
}

// Where the layout put the separator and the four pictures on a page.
struct Layout {
    int separatorY = -1;
    QList<QRect> cells;
};

// Draws through the painter surface, like the save does, and notes the separator (the line
// across the whole page) and the picture cells. Their places follow from the real fonts'
// metrics, so they are taken from a real drawing of the same plan.
class LayoutProbe : public TForwardingCanvas {
public:
    LayoutProbe(QPainter &painter, int width)
        : TForwardingCanvas(m_canvas)
        , m_canvas(painter)
        , m_width(width)
    {
    }

    void MoveTo(int x, int y) override
    {
        m_position = QPoint(x, y);
        TForwardingCanvas::MoveTo(x, y);
    }
    void LineTo(int x, int y) override
    {
        if (m_position == QPoint(0, y) && x == m_width)
            layout.separatorY = y;
        m_position = QPoint(x, y);
        TForwardingCanvas::LineTo(x, y);
    }
    void CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect) override
    {
        layout.cells.append(dest);
        TForwardingCanvas::CopyRect(dest, source, sourceRect);
    }

    Layout layout;

private:
    TPainterCanvas m_canvas;
    int m_width;
    QPoint m_position;
};

// The page as the plan draws it on a white bitmap of that size, and where its parts went.
std::pair<QImage, Layout> drawnPage(const TTrenink &plan, QSize size)
{
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    LayoutProbe probe(painter, size.width());
    plan.Vykresli(probe, size.width(), size.height());
    return {page, probe.layout};
}

// The mean difference per channel between two pictures of the same size.
double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum +=
                qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

#ifdef Q_OS_UNIX
// While it lives, no file of this process can grow beyond the limit: such writes fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {bytes, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old = {};
    void (*m_oldHandler)(int) = SIG_DFL;
};
#endif

int pdfPageCount(const QByteArray &pdf)
{
    int pages = 0;
    const QByteArray key = "/Type /Page";
    for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + 1)) {
        if (pdf.mid(at + key.size(), 1) != "s")
            ++pages;
    }
    return pages;
}

// The drawing commands of the PDF's one page: its content stream, inflated.
QByteArray pageContent(const QByteArray &pdf)
{
    const QRegularExpressionMatch contents =
        QRegularExpression(QStringLiteral("/Contents (\\d+) 0 R")).match(QString::fromLatin1(pdf));
    if (!contents.hasMatch())
        return QByteArray();
    const QByteArray object = "\n" + contents.captured(1).toLatin1() + " 0 obj";
    const qsizetype start = pdf.indexOf("stream\n", pdf.indexOf(object)) + 7;
    const qsizetype end = pdf.indexOf("\nendstream", start);
    if (start < 7 || end < 0)
        return QByteArray();
    // qUncompress wants zlib's data after a big-endian guess of the inflated size.
    const QByteArray deflated = pdf.mid(start, end - start);
    const quint32 guess = quint32(deflated.size()) * 20;
    QByteArray framed(4, '\0');
    qToBigEndian(guess, framed.data());
    return qUncompress(framed + deflated);
}

// The image objects of a PDF file, each as its width and height.
QList<QSize> pdfImages(const QByteArray &pdf)
{
    static const QRegularExpression image(
        QStringLiteral("/Subtype /Image\\s*/Width (\\d+)\\s*/Height (\\d+)"));
    QList<QSize> sizes;
    for (const QRegularExpressionMatch &match : image.globalMatch(QString::fromLatin1(pdf)))
        sizes.append(QSize(match.captured(1).toInt(), match.captured(2).toInt()));
    return sizes;
}

// libjpeg's standard tables (natural order) and the order in which a file holds them.
const int LuminanceTable[64] = {16,  11,  10,  16,  24, 40, 51,  61,  12,  12,  14,  19,  26,
                                58,  60,  55,  14,  13, 16, 24,  40,  57,  69,  56,  14,  17,
                                22,  29,  51,  87,  80, 62, 18,  22,  37,  56,  68,  109, 103,
                                77,  24,  35,  55,  64, 81, 104, 113, 92,  49,  64,  78,  87,
                                103, 121, 120, 101, 72, 92, 95,  98,  112, 100, 103, 99};
const int ChrominanceTable[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                  24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
const int ZigzagToNatural[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// A standard table scaled for quality 90 (a factor of 20 %), with baseline's limit of 255, in
// file order.
QByteArray quality90(const int (&table)[64])
{
    QByteArray scaled;
    for (int i = 0; i < 64; ++i)
        scaled.append(char(qBound(1, (table[ZigzagToNatural[i]] * 20 + 50) / 100, 255)));
    return scaled;
}

} // namespace

class TestVystup : public QObject, protected OutputTestBase {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savesThePageAtTheChosenWidth_data();
    void savesThePageAtTheChosenWidth();
    void savedFileIsBaselineJfifAtQuality90();
    void proposesTreninkJpgAtEveryClick();
    void restoresTheWorkingDirectoryAfterTheDialog();
    void cancelledSaveWritesNothing();
    void failedDrawingKeepsTheExistingFile();
    void failedWriteKeepsTheExistingFile();
    void refusesWidthsThatGiveNoPicture_data();
    void refusesWidthsThatGiveNoPicture();
    void widthThatIsNoNumberIsAnError();
    void fileThatCannotBeCreatedIsAnError();
    void defaultDialogProposesAJpgFile();
    void defaultDialogAsksBeforeReplacing_data();
    void defaultDialogAsksBeforeReplacing();

    void printsOnePageOfThePrintableArea_data();
    void printsOnePageOfThePrintableArea();
    void cancelledPrintPrintsNothing();
    void damagedDrawingStopsTheSave_data();
    void damagedDrawingStopsTheSave();
    void damagedDrawingStartsNoPrintJob_data();
    void damagedDrawingStartsNoPrintJob();
    void failedDrawingAbortsThePrintJob();
    void warmingUpWritesAndTellsNothing_data();
    void warmingUpWritesAndTellsNothing();
    void printerThatCannotStartIsAnError();
    void printedPageKeepsItsTextsAsText();
    void printedPageHoldsEachDrawingOnceAtItsOwnSize_data();
    void printedPageHoldsEachDrawingOnceAtItsOwnSize();
    void printedPageShowsTheDrawingsInTheirCells();

private:
    void openFinishPage();
    void save(const QString &width);
    void print();
    QString printedPdf();
};

void TestVystup::init()
{
#ifdef Q_OS_WIN
    // Windows' own file dialog is a window of the system's that no widget of it can be typed into;
    // Qt's own dialog takes the very settings the program gives, which these tests check.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
#endif
    setUpOutput();
    QVERIFY(m_work->isValid());
    QVERIFY(QDir().mkdir(QStringLiteral("cviceni")));
    writeDrawing(QStringLiteral("cviceni/empty.jpg"), EmptyColour);
    for (const Fixture &fixture : Fixtures)
        writeDrawing(QStringLiteral("cviceni/") + QLatin1String(fixture.name), fixture.colour);
}

void TestVystup::cleanup()
{
    QVERIFY(tearDownOutput());
}

// The main window on its finish page, with a plan whose every row has minutes and a comment
// and whose drawn slots show the four fixtures.
void TestVystup::openFinishPage()
{
    OutputTestBase::openFinishPage([] {
        const QList<TCviceni *> plainRows = {Plan->FRozbehani, Plan->FRozchytani, Plan->FKondice,
                                             Plan->FVyklus};
        for (TCviceni *row : plainRows) {
            row->NastavMinuty(10);
            row->FKomentar->setText(QStringLiteral("Komentář k části, dost dlouhý na dva řádky "
                                                   "textu i na stránce plné šířky."));
        }
        const QList<TCviceniSNakresem *> drawnRows = {Plan->FCviceni1, Plan->FCviceni2,
                                                      Plan->FCviceni3, Plan->FCviceni4};
        for (int i = 0; i < drawnRows.size(); ++i) {
            drawnRows[i]->NastavMinuty(10);
            drawnRows[i]->FPopis = QStringList{QStringLiteral("Popis cvičení."),
                                               QStringLiteral("Druhý řádek popisu.")};
            drawnRows[i]->FObrazek = QStringLiteral("cviceni/") + QLatin1String(Fixtures[i].name);
        }
    });
}

// The width box is filled without focus passing through it, so its exit handler does not
// clean the text first.
void TestVystup::save(const QString &width)
{
    m_form->ui.SirkaObrazku->setText(width);
    QTest::mouseClick(m_form->ui.SaveButton, Qt::LeftButton);
}

void TestVystup::print()
{
    QTest::mouseClick(m_form->ui.TiskButton, Qt::LeftButton);
}

// Prints the plan to plan.pdf in the work folder: the file's path, or none after an error.
QString TestVystup::printedPdf()
{
    const QString pdf = m_work->filePath(QStringLiteral("plan.pdf"));
    printTo(pdf);
    return m_reporter->errors.isEmpty() ? pdf : QString();
}

void TestVystup::savesThePageAtTheChosenWidth_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QSize>("size");
    QTest::newRow("800") << "800" << QSize(800, 1131);
    QTest::newRow("1000") << "1000" << QSize(1000, 1414);
    QTest::newRow("250") << "250" << QSize(250, 354);
    QTest::newRow("750") << "750" << QSize(750, 1060);
}

void TestVystup::savesThePageAtTheChosenWidth()
{
    QFETCH(QString, width);
    QFETCH(QSize, size);
    openFinishPage();
    save(width);
    QCOMPARE(m_reporter->errors, QStringList());
    QCOMPARE(m_reporter->messages, QStringList());

    const QImage saved = Jpeg::readFile(m_target);
    QCOMPARE(saved.size(), size);
    const auto [page, layout] = drawnPage(*Plan, size);
    QVERIFY2(meanDifference(saved, page) < 3.0, "the file is not the drawn page");

    // The frame along the edges, and white just inside it.
    const int u = qRound(size.width() / 190.0);
    const int midX = size.width() / 2;
    const int midY = size.height() / 2;
    QVERIFY(dark(saved, 0, midY));
    QVERIFY(dark(saved, size.width() - 1, midY));
    QVERIFY(dark(saved, midX, 0));
    QVERIFY(dark(saved, midX, size.height() - 1));
    QVERIFY(light(saved, 3 * u, midY));

    // The separator across the page, where the layout drew it.
    QVERIFY(layout.separatorY > 0);
    QVERIFY(dark(saved, 3 * u, layout.separatorY));
    QVERIFY(dark(saved, midX, layout.separatorY));
    QVERIFY(dark(saved, size.width() - 3 * u, layout.separatorY));

    // Each fixture inside its cell.
    QCOMPARE(layout.cells.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QPoint centre = layout.cells[i].center();
        QVERIFY2(near(saved.pixelColor(centre), Fixtures[i].colour), Fixtures[i].name);
    }
    if (size.width() == 800) {
        const QList<QRect> expected = {
            QRect(4, layout.cells[0].y(), 198, 371), QRect(202, layout.cells[0].y(), 198, 371),
            QRect(400, layout.cells[0].y(), 198, 371), QRect(598, layout.cells[0].y(), 198, 371)};
        QCOMPARE(layout.cells, expected);
    }
}

void TestVystup::savedFileIsBaselineJfifAtQuality90()
{
    using namespace JpegMarkers;
    openFinishPage();
    save(QStringLiteral("800"));
    const Walk file = walk(readBytes(m_target));
    QVERIFY2(file.ok(), qPrintable(file.problem));

    // Nothing but the image: JFIF header, tables, one baseline frame, one scan.
    const QList<quint8> expectedMarkers = {SOI, APP0, DQT, DQT, SOF0, DHT, DHT, DHT, DHT, SOS, EOI};
    QCOMPARE(markers(file), expectedMarkers);

    const QByteArray app0 = file.segments[1].payload;
    QCOMPARE(app0.left(5), QByteArray("JFIF\0", 5));
    QCOMPARE(app0.mid(5, 2), QByteArray("\x01\x01", 2));         // version 1.01
    QCOMPARE(app0.mid(7, 1), QByteArray("\x00", 1));             // units: aspect ratio only
    QCOMPARE(app0.mid(8, 4), QByteArray("\x00\x01\x00\x01", 4)); // density 1 x 1

    const QList<QByteArray> tables = quantisationTables(file);
    QCOMPARE(tables.size(), 2);
    QCOMPARE(tables[0], quality90(LuminanceTable));
    QCOMPARE(tables[1], quality90(ChrominanceTable));

    // Precision 8, 1131 rows of 800, three components: Y 2x2 on table 0, Cb and Cr 1x1 on 1.
    const QByteArray sof = file.segments[4].payload;
    QCOMPARE(sof, QByteArray("\x08\x04\x6B\x03\x20\x03"
                             "\x01\x22\x00"
                             "\x02\x11\x01"
                             "\x03\x11\x01",
                             15));
}

void TestVystup::proposesTreninkJpgAtEveryClick()
{
    openFinishPage();
    m_target = m_work->filePath(QStringLiteral("jiny.jpg"));
    save(QStringLiteral("800"));
    QVERIFY(QFile::exists(m_target));
    m_target = m_work->filePath(QStringLiteral("treti.jpg"));
    save(QStringLiteral("800"));
    QVERIFY(QFile::exists(m_target));
    QCOMPARE(m_proposed,
             QStringList({QStringLiteral("trenink.jpg"), QStringLiteral("trenink.jpg")}));
}

void TestVystup::restoresTheWorkingDirectoryAfterTheDialog()
{
    openFinishPage();
    QTemporaryDir elsewhere;
    m_target = elsewhere.filePath(QStringLiteral("trenink.jpg"));
    m_whileSaveDialog = [&] { QVERIFY(QDir::setCurrent(elsewhere.path())); };
    save(QStringLiteral("800"));
    QCOMPARE(m_reporter->errors, QStringList());
    QCOMPARE(QDir::currentPath(), QDir(m_work->path()).canonicalPath());

    // The drawings were found in the catalogue of the working directory.
    const QImage saved = Jpeg::readFile(m_target);
    const auto [page, layout] = drawnPage(*Plan, saved.size());
    QCOMPARE(layout.cells.size(), 4);
    QVERIFY(near(saved.pixelColor(layout.cells[0].center()), Fixtures[0].colour));
}

void TestVystup::cancelledSaveWritesNothing()
{
    openFinishPage();
    m_target.clear();
    const QStringList before = m_work->entries();
    save(QStringLiteral("800"));
    QCOMPARE(m_proposed.size(), 1);
    QCOMPARE(m_work->entries(), before);
    QCOMPARE(m_reporter->errors, QStringList());
    QCOMPARE(m_reporter->messages, QStringList());
}

void TestVystup::failedDrawingKeepsTheExistingFile()
{
    openFinishPage();
    const QByteArray old = "the plan saved before";
    {
        QFile existing(m_target);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write(old);
    }
    QVERIFY(QFile::remove(QStringLiteral("cviceni/modra.jpg")));
    const QStringList before = m_work->entries();

    save(QStringLiteral("800"));
    QCOMPARE(m_reporter->errors.size(), 1);
    QVERIFY2(m_reporter->errors[0].contains(QLatin1String("modra.jpg")),
             qPrintable(m_reporter->errors[0]));
    QCOMPARE(readBytes(m_target), old);
    QCOMPARE(m_work->entries(), before);
}

// The disk fills up half way through the new file: the old one is still there, whole.
void TestVystup::failedWriteKeepsTheExistingFile()
{
#ifdef Q_OS_UNIX
    openFinishPage();
    const QByteArray old = "the plan saved before";
    {
        QFile existing(m_target);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write(old);
    }
    const QStringList before = m_work->entries();
    {
        // Writes past 20 kB fail, for root too; the signal that would end the process is off.
        const FileSizeLimit limit(20 * 1024);
        save(QStringLiteral("800"));
    }
    QCOMPARE(m_reporter->errors.size(), 1);
    QCOMPARE(readBytes(m_target), old);
    QCOMPARE(m_work->entries(), before);
#else
    QSKIP("needs a limit on the size of written files");
#endif
}

void TestVystup::refusesWidthsThatGiveNoPicture_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("message");
    const QString notPositive = QStringLiteral("Šířka obrázku musí být větší než 0.");
    QTest::newRow("0") << "0" << notPositive;
    QTest::newRow("negative") << "-5" << notPositive;
    // 46323 x 1.414 rounds to 65501, just above what the format holds.
    QTest::newRow("46323") << "46323"
                           << QStringLiteral("Šířka obrázku může být nejvýše 46322 pixelů.");
    QTest::newRow("too wide itself")
        << "70000" << QStringLiteral("Šířka obrázku může být nejvýše 46322 pixelů.");
}

void TestVystup::refusesWidthsThatGiveNoPicture()
{
    QFETCH(QString, width);
    QFETCH(QString, message);
    openFinishPage();
    const QStringList before = m_work->entries();
    save(width);
    QCOMPARE(m_reporter->messages, QStringList{message});
    QCOMPARE(m_reporter->errors, QStringList());
    QCOMPARE(m_work->entries(), before);
}

void TestVystup::widthThatIsNoNumberIsAnError()
{
    openFinishPage();
    const QStringList before = m_work->entries();
    save(QStringLiteral("abc"));
    QCOMPARE(m_reporter->errors,
             QStringList{QStringLiteral("'abc' is not a valid integer value.")});
    QCOMPARE(m_work->entries(), before);
}

// A folder that is a regular file stops root too, unlike a folder without write access.
void TestVystup::fileThatCannotBeCreatedIsAnError()
{
    openFinishPage();
    {
        QFile notAFolder(m_work->filePath(QStringLiteral("soubor")));
        QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    }
    m_target = m_work->filePath(QStringLiteral("soubor/trenink.jpg"));
    const QStringList before = m_work->entries();
    save(QStringLiteral("800"));
    QCOMPARE(m_reporter->errors.size(), 1);
    const QString expectedStart =
        QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(m_target));
    QVERIFY2(m_reporter->errors[0].startsWith(expectedStart), qPrintable(m_reporter->errors[0]));
    QCOMPARE(m_work->entries(), before);
    QCOMPARE(readBytes(m_work->filePath(QStringLiteral("soubor"))), QByteArray());
}

// Qt's own dialog (no native one runs headless): a save dialog for JPG files that proposes
// trenink.jpg and adds the extension to a name typed without one. It opens in the folder Qt
// last visited, so the tests answer it with full paths.
void TestVystup::defaultDialogProposesAJpgFile()
{
    openFinishPage();
    Vystup::setSaveDialog({});
    bool seen = false;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QStringList filters;
    QString suffix;
    QStringList proposed;
    bool confirmsOverwrite = false;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return false;
        seen = true;
        mode = dialog->acceptMode();
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        proposed = dialog->selectedFiles();
        confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        typeFileName(dialog, m_work->filePath(QStringLiteral("plan")));
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog's own accept, as its Save button
        return true;
    });
    save(QStringLiteral("800"));

    QVERIFY(seen);
    QCOMPARE(mode, QFileDialog::AcceptSave);
    QCOMPARE(filters, QStringList{QStringLiteral("JPG files (*.jpg)")});
    QCOMPARE(suffix, QStringLiteral("jpg"));
    QCOMPARE(proposed.size(), 1);
    QCOMPARE(QFileInfo(proposed[0]).fileName(), QStringLiteral("trenink.jpg"));
    QVERIFY(confirmsOverwrite);
    QCOMPARE(m_reporter->errors, QStringList());
    QCOMPARE(Jpeg::readFile(m_work->filePath(QStringLiteral("plan.jpg"))).size(), QSize(800, 1131));
}

void TestVystup::defaultDialogAsksBeforeReplacing_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("replace") << true;
    QTest::newRow("keep") << false;
}

void TestVystup::defaultDialogAsksBeforeReplacing()
{
    QFETCH(bool, replace);
    openFinishPage();
    Vystup::setSaveDialog({});
    const QByteArray old = "the plan saved before";
    {
        QFile existing(m_target);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write(old);
    }
    bool asked = false;
    saveAsInTheNextDialog(m_target, replace, asked);
    save(QStringLiteral("800"));

    QVERIFY(asked);
    QCOMPARE(m_reporter->errors, QStringList());
    if (replace)
        QCOMPARE(Jpeg::readFile(m_target).size(), QSize(800, 1131));
    else
        QCOMPARE(readBytes(m_target), old);
}

void TestVystup::printsOnePageOfThePrintableArea_data()
{
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::newRow("portrait") << QPageLayout::Portrait;
    QTest::newRow("landscape") << QPageLayout::Landscape;
}

void TestVystup::printsOnePageOfThePrintableArea()
{
    QFETCH(QPageLayout::Orientation, orientation);
    openFinishPage();
    const QString pdf = m_work->filePath(QStringLiteral("plan.pdf"));
    QRect printable;
    Vystup::setPrintDialog([&](QWidget *, QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageOrientation(orientation);
        printable = printer.pageLayout().paintRectPixels(printer.resolution());
        return true;
    });
    print();
    QCOMPARE(m_reporter->errors, QStringList());

    const QByteArray bytes = readBytes(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
    QCOMPARE(pdfPageCount(bytes), 1);
    // The plan's first act is to whiten its page inside the frame: the whole printable area.
    QCOMPARE(printable.width() > printable.height(), orientation == QPageLayout::Landscape);
    const QByteArray page =
        QStringLiteral("0 0 %1 %2 re").arg(printable.width()).arg(printable.height()).toLatin1();
    QVERIFY2(pageContent(bytes).contains(page), page.constData());
}

void TestVystup::cancelledPrintPrintsNothing()
{
    openFinishPage();
    const QString pdf = m_work->filePath(QStringLiteral("plan.pdf"));
    int asked = 0;
    Vystup::setPrintDialog([&](QWidget *, QPrinter &printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return false;
    });
    print();
    QCOMPARE(asked, 1);
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(m_reporter->errors, QStringList());
}

// The error box's text for a picture the codec refused.
bool isJpegError(const QString &text)
{
    return QRegularExpression(QStringLiteral("^JPEG error #\\d+\\.$")).match(text).hasMatch();
}

// A tall drawing, sound as far as the part that goes into its cell and damaged below it.
void TestVystup::damagedDrawingStopsTheSave_data()
{
    QTest::addColumn<QByteArray>("drawing");
    const QByteArray jpeg = Jpeg::encode(DamagedDrawing::tall(2000));
    QTest::newRow("cut at 60 %") << DamagedDrawing::cut(jpeg, 0.6);
    QTest::newRow("last rows corrupt") << DamagedDrawing::corruptEnd(jpeg);
}

void TestVystup::damagedDrawingStopsTheSave()
{
    QFETCH(QByteArray, drawing);
    openFinishPage();
    QVERIFY(writeFile(QStringLiteral("cviceni/dlouha.jpg"), drawing));
    Plan->FCviceni2->FObrazek = QStringLiteral("cviceni/dlouha.jpg");
    const QStringList before = m_work->entries();

    save(QStringLiteral("800"));
    QCOMPARE(m_reporter->errors.size(), 1);
    QVERIFY2(isJpegError(m_reporter->errors[0]), qPrintable(m_reporter->errors[0]));
    QVERIFY(!QFile::exists(m_target));
    QCOMPARE(m_work->entries(), before);
}

void TestVystup::warmingUpWritesAndTellsNothing_data()
{
    damagedDrawingStopsTheSave_data();
}

// The save drawn into nothing at start leaves the folder as it was and shows nothing, even with a
// damaged drawing; the coach's save then fails on it as ever.
void TestVystup::warmingUpWritesAndTellsNothing()
{
    QFETCH(QByteArray, drawing);
    openFinishPage();
    QVERIFY(writeFile(QStringLiteral("cviceni/dlouha.jpg"), drawing));
    Plan->FCviceni2->FObrazek = QStringLiteral("cviceni/dlouha.jpg");
    const QStringList before = m_work->entries();

    Vystup::warmUpSave(*Plan, 800);
    QCOMPARE(m_work->entries(), before);
    QCOMPARE(m_reporter->errors, QStringList());
    QCOMPARE(m_reporter->messages, QStringList());

    save(QStringLiteral("800"));
    QCOMPARE(m_reporter->errors.size(), 1);
    QVERIFY2(isJpegError(m_reporter->errors[0]), qPrintable(m_reporter->errors[0]));
    QVERIFY(!QFile::exists(m_target));
}

void TestVystup::damagedDrawingStartsNoPrintJob_data()
{
    damagedDrawingStopsTheSave_data();
}

void TestVystup::damagedDrawingStartsNoPrintJob()
{
    QFETCH(QByteArray, drawing);
    openFinishPage();
    QVERIFY(writeFile(QStringLiteral("cviceni/dlouha.jpg"), drawing));
    Plan->FCviceni3->FObrazek = QStringLiteral("cviceni/dlouha.jpg");
    const QString pdf = m_work->filePath(QStringLiteral("plan.pdf"));
    const QStringList before = m_work->entries();

    printTo(pdf);
    QCOMPARE(m_reporter->errors.size(), 1);
    QVERIFY2(isJpegError(m_reporter->errors[0]), qPrintable(m_reporter->errors[0]));
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(m_work->entries(), before);
}

// No half-drawn page comes out: the job is given up and the error shown.
void TestVystup::failedDrawingAbortsThePrintJob()
{
    openFinishPage();
    Plan->FCviceni4->FObrazek = QStringLiteral("cviceni/empty.jpg");
    QVERIFY(QFile::remove(QStringLiteral("cviceni/empty.jpg")));
    const QString pdf = m_work->filePath(QStringLiteral("plan.pdf"));
    const QStringList before = m_work->entries();
    printTo(pdf);
    QCOMPARE(m_reporter->errors.size(), 1);
    QVERIFY2(m_reporter->errors[0].contains(QLatin1String("empty.jpg")),
             qPrintable(m_reporter->errors[0]));
    QCOMPARE(m_work->entries(), before);
}

void TestVystup::printerThatCannotStartIsAnError()
{
    openFinishPage();
    {
        QFile notAFolder(m_work->filePath(QStringLiteral("soubor")));
        QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    }
    const QString pdf = m_work->filePath(QStringLiteral("soubor/plan.pdf"));
    printTo(pdf);
    QCOMPARE(
        m_reporter->errors,
        QStringList{
            QStringLiteral("Cannot start printing to \"%1\"").arg(QDir::toNativeSeparators(pdf))});
}

// The page's texts stay text in the file: a reader finds them, diacritics and all.
void TestVystup::printedPageKeepsItsTextsAsText()
{
    openFinishPage();
    const QString pdf = printedPdf();
    QVERIFY2(!pdf.isEmpty(), qPrintable(m_reporter->errors.join(u'\n')));
    const std::optional<QByteArray> text =
        runPoppler(QStringLiteral("pdftotext"),
                   {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!text)
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString found = QString::fromUtf8(*text);
    for (const QString &expected :
         {QStringLiteral("Popis cvičení."), QStringLiteral("Druhý řádek popisu."),
          QStringLiteral("Komentář k části, dost dlouhý")})
        QVERIFY2(found.contains(expected), qPrintable(expected + QLatin1String(" in: ") + found));
}

void TestVystup::printedPageHoldsEachDrawingOnceAtItsOwnSize_data()
{
    QTest::addColumn<bool>("sameDrawingTwice");
    QTest::addColumn<int>("images");
    QTest::newRow("four drawings") << false << 4;
    QTest::newRow("one drawing in two cells") << true << 3;
}

// Each drawing goes into the file with its own pixels, not enlarged to the printer's, and once
// however many cells show it.
void TestVystup::printedPageHoldsEachDrawingOnceAtItsOwnSize()
{
    QFETCH(bool, sameDrawingTwice);
    QFETCH(int, images);
    openFinishPage();
    if (sameDrawingTwice)
        Plan->FCviceni2->FObrazek = QStringLiteral("cviceni/") + QLatin1String(Fixtures[0].name);
    const QString pdf = printedPdf();
    QVERIFY2(!pdf.isEmpty(), qPrintable(m_reporter->errors.join(u'\n')));
    QCOMPARE(pdfImages(readBytes(pdf)), QList<QSize>(images, QSize(240, 450)));
}

// Rendered by another program, the page shows the four drawings left to right, as the plan has
// them.
void TestVystup::printedPageShowsTheDrawingsInTheirCells()
{
    openFinishPage();
    const QString pdf = printedPdf();
    QVERIFY2(!pdf.isEmpty(), qPrintable(m_reporter->errors.join(u'\n')));
    const std::optional<QByteArray> ppm =
        runPoppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), pdf});
    if (!ppm)
        QSKIP("pdftoppm (poppler-utils) is not installed");
    const QImage page = QImage::fromData(*ppm, "PPM");
    QVERIFY(!page.isNull());
    qreal previous = -1;
    for (const Fixture &fixture : Fixtures) {
        qint64 count = 0, sumX = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (near(page.pixelColor(x, y), fixture.colour)) {
                    ++count;
                    sumX += x;
                }
            }
        }
        // A cell a quarter of the page wide and about half as high as wide.
        QVERIFY2(count > qint64(page.width()) * page.width() / 64, fixture.name);
        const qreal centre = qreal(sumX) / count;
        QVERIFY2(centre > previous, fixture.name);
        previous = centre;
    }
}

QTEST_MAIN(TestVystup)
#include "tst_vystup.moc"
