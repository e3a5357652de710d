// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/PainterCanvas.h"
#include "page/PdfPage.h"
#include "page/TrueTypeFont.h"

#include "support/Poppler.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <functional>
#include <optional>

namespace {

constexpr int Resolution = 1200;
const QString Czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy. AVATAR Wolf 12:30");

QPageLayout a4(QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(10, 12, 14, 16),
                       QPageLayout::Millimeter);
}

// What is drawn, through the canvas and at times on its painter.
using Scene = std::function<void(QPainter &painter, TCanvas &canvas)>;

template <void (*draw)(TCanvas &)> Scene onCanvas()
{
    return [](QPainter &, TCanvas &canvas) { draw(canvas); };
}

// A drawing of a few colours, as a drill's drawing is.
QImage drawing()
{
    QImage image(24, 18, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, 12, 9, QColor(200, 30, 30));
    painter.fillRect(12, 9, 12, 9, QColor(30, 30, 200));
    return image;
}

void texts(TCanvas &canvas)
{
    canvas.SetFontName(QStringLiteral("Arial"));
    int y = 200;
    for (const int height : {-60, -120, -200, -320}) {
        for (const bool bold : {false, true}) {
            canvas.SetFontHeight(height);
            canvas.SetFontBold(bold);
            canvas.TextOut(300, y, Czech);
            y += canvas.TextHeight(Czech) + 40;
        }
    }
}

void shapes(TCanvas &canvas)
{
    canvas.SetPenColor(Qt::black);
    for (const int width : {1, 3, 12}) {
        canvas.SetPenWidth(width);
        canvas.Rectangle(200 + width * 100, 300, 3000 + width * 100, 1600);
        canvas.MoveTo(200, 2000 + width * 300);
        canvas.LineTo(6000, 2000 + width * 300);
        canvas.MoveTo(400 + width * 500, 5000);
        canvas.LineTo(1400 + width * 500, 8000);
    }
    canvas.SetPenColor(QColor(0, 128, 0));
    canvas.SetPenWidth(40);
    canvas.MoveTo(3500, 300);
    canvas.LineTo(3500, 1800);
}

void pictures(TCanvas &canvas)
{
    const QImage image = drawing();
    canvas.CopyRect(QRect(300, 300, 2400, 1800), image, image.rect());
    canvas.CopyRect(QRect(3000, 300, 2400, 3600), image, QRect(6, 3, 12, 12));
    // Partly outside the picture: only the part inside is shown.
    canvas.CopyRect(QRect(300, 5000, 2400, 1800), image, QRect(12, 0, 24, 18));
}

// An installed family whose letters are PostScript outlines (CFF), which no TrueType font
// program holds; none where there is no such family.
QString postScriptOutlineFamily()
{
    for (const QString &family : QFontDatabase::families()) {
        const QRawFont face = QRawFont::fromFont(QFont(family));
        if (face.familyName() == family && !face.fontTable("CFF ").isEmpty())
            return family;
    }
    return QString();
}

void drawOn(QPaintDevice &device, const Scene &scene)
{
    QPainter painter(&device);
    TPainterCanvas canvas(painter);
    scene(painter, canvas);
}

// The file as poppler's pdftoppm shows it, in grey at 75 dots per inch; none without the tool.
std::optional<QImage> rendered(const QString &pdf)
{
    const std::optional<QByteArray> pgm =
        runPoppler(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("75"), QStringLiteral("-gray"), pdf});
    if (!pgm)
        return std::nullopt;
    return QImage::fromData(*pgm, "PGM");
}

std::optional<QString> popplerText(const QString &tool, const QStringList &arguments)
{
    const std::optional<QByteArray> text = runPoppler(tool, arguments);
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(*text);
}

// The share of pixels whose grey differs by more than a quarter of the scale.
double differing(const QImage &a, const QImage &b)
{
    qint64 count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *rowA = a.constScanLine(y);
        const uchar *rowB = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            count += qAbs(rowA[x] - rowB[x]) > 64;
    }
    return double(count) / (qint64(a.width()) * a.height());
}

qint64 darkPixels(const QImage &image)
{
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            count += row[x] < 128;
    }
    return count;
}

// A device that takes no byte, as a full disk does.
class RefusingDevice : public QIODevice {
public:
    RefusingDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override { return -1; }
};

} // namespace

class TestPdfPage : public QObject {
    Q_OBJECT

private slots:
    void rendersAsQtsOwnPdfEngine_data();
    void rendersAsQtsOwnPdfEngine();
    void keepsTheTextAsText();
    void embedsEachFaceAsASubset();
    void subsetKeepsTheOutlinesOfTheGlyphsShown();
    void failedWriteIsReported();

private:
    QString writeOurs(const Scene &scene, QPageLayout::Orientation orientation);
    QString writeQts(const Scene &scene, QPageLayout::Orientation orientation);
    QTemporaryDir m_dir;
};

QString TestPdfPage::writeOurs(const Scene &scene, QPageLayout::Orientation orientation)
{
    const QString path = m_dir.filePath(QStringLiteral("ours.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    PdfPage page(file, a4(orientation), Resolution);
    drawOn(page, scene);
    return path;
}

QString TestPdfPage::writeQts(const Scene &scene, QPageLayout::Orientation orientation)
{
    const QString path = m_dir.filePath(QStringLiteral("qt.pdf"));
    QPdfWriter writer(path);
    writer.setPageLayout(a4(orientation));
    writer.setResolution(Resolution);
    drawOn(writer, scene);
    return path;
}

void TestPdfPage::rendersAsQtsOwnPdfEngine_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    // The share of the pixels that may differ: Qt keeps PostScript outlines as TrueType ones,
    // their curves approximated, which moves the letters' edges a little.
    QTest::addColumn<double>("tolerance");
    QTest::newRow("texts") << onCanvas<texts>() << QPageLayout::Portrait << 0.001;
    QTest::newRow("frames and lines") << onCanvas<shapes>() << QPageLayout::Portrait << 0.001;
    QTest::newRow("pictures, landscape") << onCanvas<pictures>() << QPageLayout::Landscape << 0.001;
    QTest::newRow("moved and clipped") << Scene([](QPainter &painter, TCanvas &canvas) {
        painter.translate(700, 400);
        painter.setClipRect(QRect(200, 250, 3000, 1500));
        shapes(canvas);
        texts(canvas);
        painter.setClipping(false);
        pictures(canvas);
    }) << QPageLayout::Portrait << 0.001;
    const QString family = postScriptOutlineFamily();
    QTest::newRow("letters with PostScript outlines")
        << Scene([family](QPainter &, TCanvas &canvas) {
               // Two sizes of the one face: its outlines are read at the first.
               canvas.SetFontName(family);
               canvas.SetFontHeight(-150);
               canvas.TextOut(300, 300, Czech);
               canvas.SetFontHeight(-500);
               canvas.TextOut(300, 800, Czech);
           })
        << QPageLayout::Portrait << 0.005;
}

// Qt's own PDF engine is the reference: the same drawing through the same canvas, shown by
// another program, gives the same page.
void TestPdfPage::rendersAsQtsOwnPdfEngine()
{
    QFETCH(Scene, scene);
    QFETCH(QPageLayout::Orientation, orientation);
    QFETCH(double, tolerance);
    if (QByteArray(QTest::currentDataTag()).contains("PostScript") &&
        postScriptOutlineFamily().isEmpty())
        QSKIP("no font with PostScript outlines is installed");
    const std::optional<QImage> ours = rendered(writeOurs(scene, orientation));
    if (!ours)
        QSKIP("pdftoppm (poppler-utils) is not installed");
    const std::optional<QImage> qts = rendered(writeQts(scene, orientation));
    QVERIFY(!ours->isNull());
    QVERIFY(!qts->isNull());
    QCOMPARE(ours->size(), qts->size());
    QVERIFY(darkPixels(*qts) > 1000);
    const double share = differing(*ours, *qts);
    QVERIFY2(share < tolerance, qPrintable(QString::number(share)));
}

void TestPdfPage::keepsTheTextAsText()
{
    const std::optional<QString> text =
        popplerText(QStringLiteral("pdftotext"),
                    {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                     writeOurs(onCanvas<texts>(), QPageLayout::Portrait), QStringLiteral("-")});
    if (!text)
        QSKIP("pdftotext (poppler-utils) is not installed");
    QVERIFY2(text->count(Czech) == 8, qPrintable(*text));
}

// A regular and a bold face, each a TrueType font of its own holding only the page's glyphs.
void TestPdfPage::embedsEachFaceAsASubset()
{
    const QString pdf = writeOurs(onCanvas<texts>(), QPageLayout::Portrait);
    const std::optional<QString> fonts = popplerText(QStringLiteral("pdffonts"), {pdf});
    if (!fonts)
        QSKIP("pdffonts (poppler-utils) is not installed");
    const QStringList lines = fonts->split(u'\n', Qt::SkipEmptyParts).mid(2);
    QCOMPARE(lines.size(), 2);
    for (const QString &line : lines) {
        // name, type, encoding, then embedded, subset, with a character map
        const QString fields = line.simplified();
        QVERIFY2(fields.section(u' ', 0, 0).contains(u'+'), qPrintable(line));
        QVERIFY2(fields.contains(QLatin1String(" CID TrueType Identity-H yes yes yes ")),
                 qPrintable(line));
    }
    QVERIFY2(QFileInfo(pdf).size() < 100 * 1024,
             qPrintable(QString::number(QFileInfo(pdf).size())));
}

// Every glyph the text is laid out in keeps its outline, also those built of other glyphs (the
// accented letters); the others are left empty.
void TestPdfPage::subsetKeepsTheOutlinesOfTheGlyphsShown()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(100);
    QTextLayout layout(Czech, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = line.glyphRuns();
    QVERIFY(!runs.isEmpty());
    const QRawFont face = runs.first().rawFont();
    const std::optional<TrueTypeFont> font2 = TrueTypeFont::fromFace(face);
    QVERIFY(font2);
    std::set<quint16> shown;
    for (const quint32 glyph : runs.first().glyphIndexes())
        shown.insert(quint16(glyph));

    const QRawFont subset(font2->subset(shown), 100);
    QVERIFY(subset.isValid());
    for (const quint16 glyph : shown)
        QCOMPARE(subset.pathForGlyph(glyph), face.pathForGlyph(glyph));
    const quint16 unused = face.glyphIndexesForString(QStringLiteral("Q")).value(0);
    QVERIFY(unused != 0 && !shown.count(unused));
    QVERIFY(!face.pathForGlyph(unused).isEmpty());
    QVERIFY(subset.pathForGlyph(unused).isEmpty());
}

void TestPdfPage::failedWriteIsReported()
{
    RefusingDevice device;
    PdfPage page(device, a4(), Resolution);
    QPainter painter(&page);
    TPainterCanvas canvas(painter);
    texts(canvas);
    QVERIFY(!painter.end());
}

QTEST_MAIN(TestPdfPage)
#include "tst_pdfpage.moc"
