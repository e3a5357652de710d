// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/PainterCanvas.h"

#include "support/NoLeakedWindows.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <climits>

namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);

// An image with a painter and a canvas on it; finish() ends the painting so that the
// pixels can be read.
// The painter is active before the canvas is made on it, as on every surface of the program:
// the canvas's pen and font take effect from the start.
struct Surface {
    explicit Surface(QSize size, QRgb background = White,
                     QImage::Format format = QImage::Format_RGB32)
        : image(filled(size, background, format))
        , painter(&image)
    {
    }
    QImage &finish()
    {
        painter.end();
        return image;
    }

    static QImage filled(QSize size, QRgb background, QImage::Format format)
    {
        QImage result(size, format);
        result.fill(QColor(background));
        return result;
    }

    QImage image;
    QPainter painter;
    TPainterCanvas canvas{painter};
};

// Whether every pixel of the rectangle has the colour.
bool allOf(const QImage &image, const QRect &rect, QRgb colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixel(x, y) != colour)
                return false;
        }
    }
    return true;
}

bool anyOf(const QImage &image, const QRect &rect, QRgb colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

// The smallest rectangle holding every pixel of the colour.
QRect extentOf(const QImage &image, QRgb colour)
{
    QRect extent;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour)
                extent |= QRect(x, y, 1, 1);
        }
    }
    return extent;
}

} // namespace

class TestPainterCanvas : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { QVERIFY(noWindowLeaked()); }

    void frameLiesAtThePageEdges_data();
    void frameLiesAtThePageEdges();
    void rectangleOutlinesItsEdgesAndFillsWhite();
    void lines_data();
    void lines();
    void diagonalLineLeavesItsEndPointOut();
    void slantingLinesHaveTheirStartNotTheirEnd_data();
    void slantingLinesHaveTheirStartNotTheirEnd();
    void slantingLinesAreTheSameInBands();
    void coordinatesAtTheLimitsAreDrawnClipped();
    void textCoversItsCellOnly();
    void textOfAnyHeightIsDrawn_data();
    void textOfAnyHeightIsDrawn();
    void drawnTextEndsAtItsMeasuredWidth_data();
    void drawnTextEndsAtItsMeasuredWidth();
    void bigTextKeepsToTheClipAndTheTransform_data();
    void bigTextKeepsToTheClipAndTheTransform();
    void textHeightIsTheCellHeightWhateverTheText();
    void fontHeights_data();
    void fontHeights();
    void fontHeightIsInDevicePixelsAtAnyResolution();
    void boldIsWiderThanNormal();
    void arialResolvesToItsMetricTwin();
    void settingsReadBack();
    void copyRectStretchesWithHardEdges();
    void copyRectStretchesAlikeOnEveryPath_data();
    void copyRectStretchesAlikeOnEveryPath();
    void bitmapsOfOtherFormatsAreDrawnThroughThePainter_data();
    void bitmapsOfOtherFormatsAreDrawnThroughThePainter();
    void copyRectOutsideTheSourceLeavesTheSurface_data();
    void copyRectOutsideTheSourceLeavesTheSurface();
};

void TestPainterCanvas::frameLiesAtThePageEdges_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<int>("left");  // columns of the frame seen at the left edge
    QTest::addColumn<int>("right"); // and at the right edge

    const QSize small(40, 30);
    QTest::newRow("width 0 draws one pixel") << small << 0 << 1 << 1;
    QTest::newRow("width 1") << small << 1 << 1 << 1;
    QTest::newRow("width 4, centred on the edges") << small << 4 << 2 << 3;
    QTest::newRow("width 5, centred on the edges") << small << 5 << 3 << 3;
    // A page this big is filled on several cores.
    QTest::newRow("a big page") << QSize(2480, 3507) << 13 << 7 << 7;
}

void TestPainterCanvas::frameLiesAtThePageEdges()
{
    QFETCH(QSize, size);
    QFETCH(int, penWidth);
    QFETCH(int, left);
    QFETCH(int, right);

    Surface surface(size, Red);
    surface.canvas.SetPenColor(Qt::black);
    surface.canvas.SetPenWidth(penWidth);
    surface.canvas.Rectangle(0, 0, size.width(), size.height());
    const QImage &image = surface.finish();

    // Top and left show the same thickness, as do bottom and right.
    const QRect page(QPoint(0, 0), size);
    QVERIFY(allOf(image, QRect(0, 0, left, size.height()), Black));
    QVERIFY(allOf(image, QRect(0, 0, size.width(), left), Black));
    QVERIFY(allOf(image, QRect(size.width() - right, 0, right, size.height()), Black));
    QVERIFY(allOf(image, QRect(0, size.height() - right, size.width(), right), Black));
    QVERIFY(allOf(image, page.adjusted(left, left, -right, -right), White));
}

void TestPainterCanvas::rectangleOutlinesItsEdgesAndFillsWhite()
{
    Surface surface(QSize(20, 20), Black);
    surface.canvas.SetPenColor(Qt::red);
    surface.canvas.SetPenWidth(1);
    surface.canvas.Rectangle(5, 6, 15, 16);
    const QImage &image = surface.finish();

    QCOMPARE(extentOf(image, Red), QRect(QPoint(5, 6), QPoint(14, 15)));
    QVERIFY(allOf(image, QRect(QPoint(6, 7), QPoint(13, 14)), White));
    QVERIFY(allOf(image, QRect(5, 6, 10, 1), Red));
    QVERIFY(allOf(image, QRect(5, 15, 10, 1), Red));
    QVERIFY(allOf(image, QRect(5, 6, 1, 10), Red));
    QVERIFY(allOf(image, QRect(14, 6, 1, 10), Red));
}

void TestPainterCanvas::lines_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QRect>("covered");

    QTest::newRow("rightwards") << QPoint(2, 3) << QPoint(7, 3) << 1 << QRect(2, 3, 5, 1);
    QTest::newRow("leftwards") << QPoint(7, 3) << QPoint(2, 3) << 1 << QRect(3, 3, 5, 1);
    QTest::newRow("downwards") << QPoint(4, 1) << QPoint(4, 9) << 1 << QRect(4, 1, 1, 8);
    QTest::newRow("upwards") << QPoint(4, 9) << QPoint(4, 1) << 1 << QRect(4, 2, 1, 8);
    QTest::newRow("width 0 draws one pixel")
        << QPoint(2, 3) << QPoint(7, 3) << 0 << QRect(2, 3, 5, 1);
    QTest::newRow("width 8 across the page")
        << QPoint(0, 10) << QPoint(40, 10) << 8 << QRect(0, 6, 40, 8);
    QTest::newRow("width 3 down") << QPoint(10, 0) << QPoint(10, 20) << 3 << QRect(9, 0, 3, 20);
}

void TestPainterCanvas::lines()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, penWidth);
    QFETCH(QRect, covered);

    Surface surface(QSize(40, 24));
    surface.canvas.SetPenWidth(penWidth);
    surface.canvas.MoveTo(from.x(), from.y());
    surface.canvas.LineTo(to.x(), to.y());
    const QImage &image = surface.finish();

    QCOMPARE(extentOf(image, Black), covered);
    QVERIFY(allOf(image, covered, Black));
}

void TestPainterCanvas::diagonalLineLeavesItsEndPointOut()
{
    Surface surface(QSize(20, 20));
    surface.canvas.MoveTo(2, 2);
    surface.canvas.LineTo(12, 12);
    surface.canvas.LineTo(12, 2); // goes on from the end of the last line
    const QImage &image = surface.finish();

    for (int i = 2; i < 12; ++i)
        QVERIFY2(image.pixel(i, i) == Black, qPrintable(QString::number(i)));
    QCOMPARE(image.pixel(13, 13), White);
    QCOMPARE(extentOf(image, Black), QRect(QPoint(2, 2), QPoint(12, 12)));
    QVERIFY(allOf(image, QRect(12, 3, 1, 10), Black));
    QCOMPARE(image.pixel(12, 2), White);
}

void TestPainterCanvas::slantingLinesHaveTheirStartNotTheirEnd_data()
{
    QTest::addColumn<QPoint>("step");
    const QPoint steps[] = {{7, 3},  {3, 7}, {-3, 7}, {-7, 3}, {-7, -3}, {-3, -7}, {3, -7},
                            {7, -3}, {5, 5}, {-5, 5}, {1, 9},  {9, -1},  {10, 5},  {5, -10}};
    for (const QPoint &step : steps)
        QTest::addRow("%d,%d", step.x(), step.y()) << step;
}

// Whatever its direction, a slanting line has its start and not its end, and one pixel for
// each step along its longer axis, each touching the one before.
void TestPainterCanvas::slantingLinesHaveTheirStartNotTheirEnd()
{
    QFETCH(QPoint, step);
    const QPoint from(12, 12), to = from + step;
    Surface surface(QSize(25, 25));
    surface.canvas.MoveTo(from.x(), from.y());
    surface.canvas.LineTo(to.x(), to.y());
    const QImage &image = surface.finish();

    QCOMPARE(image.pixel(from), Black);
    QCOMPARE(image.pixel(to), White);
    // Every column (or row, for a steep line) the line steps through holds one of its pixels,
    // next to the one before; nothing else is inked.
    const bool alongX = qAbs(step.x()) >= qAbs(step.y());
    const int steps = qMax(qAbs(step.x()), qAbs(step.y()));
    const int direction = (alongX ? step.x() : step.y()) > 0 ? 1 : -1;
    QPoint previous = from;
    int inkedInAll = 0;
    for (int i = 0; i < steps; ++i) {
        QList<QPoint> inked;
        for (int j = 0; j < image.width(); ++j) {
            const int along = (alongX ? from.x() : from.y()) + i * direction;
            const QPoint p = alongX ? QPoint(along, j) : QPoint(j, along);
            if (image.pixel(p) == Black)
                inked.append(p);
        }
        QCOMPARE(inked.size(), 1);
        QVERIFY(qAbs(inked.front().x() - previous.x()) <= 1 &&
                qAbs(inked.front().y() - previous.y()) <= 1);
        previous = inked.front();
        inkedInAll += int(inked.size());
    }
    int black = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            black += image.pixel(x, y) == Black ? 1 : 0;
    }
    QCOMPARE(black, inkedInAll);
}

// A saved page is drawn in bands: a slanting line must come out the same in any band, also one
// reaching far beyond the page, which is only stepped through where it can be seen.
void TestPainterCanvas::slantingLinesAreTheSameInBands()
{
    const QSize size(60, 60);
    const auto draw = [](TPainterCanvas &canvas) {
        const QPair<QPoint, QPoint> lines[] = {{{3, 2}, {57, 41}},
                                               {{50, 1}, {20, 58}},
                                               {{-1000000, 5}, {2000000, 50}},
                                               {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}},
                                               {{INT_MAX, INT_MIN + 7}, {INT_MIN, INT_MAX}}};
        for (const auto &[from, to] : lines) {
            canvas.MoveTo(from.x(), from.y());
            canvas.LineTo(to.x(), to.y());
        }
    };
    Surface whole(size);
    draw(whole.canvas);
    const QImage &page = whole.finish();
    QVERIFY(anyOf(page, QRect(QPoint(0, 0), size), Black));

    const int rows = 7;
    for (int top = 0; top < size.height(); top += rows) {
        Surface band(QSize(size.width(), rows));
        band.painter.translate(0, -top);
        draw(band.canvas);
        const QImage &pixels = band.finish();
        for (int y = 0; y < rows && top + y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                QVERIFY2(pixels.pixel(x, y) == page.pixel(x, top + y),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(top + y)));
        }
    }
}

void TestPainterCanvas::coordinatesAtTheLimitsAreDrawnClipped()
{
    Surface surface(QSize(20, 20), Red);
    surface.canvas.SetPenWidth(1);
    surface.canvas.Rectangle(-5, -5, INT_MAX, INT_MAX);
    surface.canvas.SetPenWidth(INT_MAX);
    surface.canvas.MoveTo(INT_MAX, 40);
    surface.canvas.LineTo(INT_MIN, 40);
    const QImage &image = surface.finish();

    // The frame's edges lie outside, its white inside covers the image up to the line,
    // whose band reaches far above the image.
    QCOMPARE(extentOf(image, Black), QRect(0, 0, 20, 20));
    QCOMPARE(extentOf(image, White), QRect());
}

void TestPainterCanvas::textCoversItsCellOnly()
{
    Surface surface(QSize(200, 60), Red);
    surface.canvas.SetFontName(QStringLiteral("Arial"));
    surface.canvas.SetFontHeight(-20);
    // Letters without accents or tails: smoothed, those reach a fraction of a pixel beyond the
    // cell, as the font draws them.
    const QString text = QStringLiteral("Mal");
    const int x = 10, y = 12;
    const QRect cell(x, y, surface.canvas.TextWidth(text), surface.canvas.TextHeight(text));
    surface.canvas.TextOut(x, y, text);
    const QImage &image = surface.finish();

    QVERIFY(anyOf(image, cell, Black));
    // The cell is white behind black text smoothed in grey (no coloured fringes); nothing
    // outside it was painted.
    bool smoothed = false;
    for (int py = 0; py < image.height(); ++py) {
        for (int px = 0; px < image.width(); ++px) {
            const QRgb pixel = image.pixel(px, py);
            const QString where = QStringLiteral("%1,%2").arg(px).arg(py);
            if (cell.contains(px, py)) {
                QVERIFY2(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel),
                         qPrintable(where));
                smoothed = smoothed || (pixel != Black && pixel != White);
            } else {
                QVERIFY2(pixel == Red, qPrintable(where));
            }
        }
    }
    QVERIFY(smoothed);
}

// Text comes from Qt's glyph cache up to its largest cached letter and through the tiles above
// it; either way the letters are there. Told to cache letters above 64 pixels, Qt leaves them
// out: a plan saved 4960 wide had no text at all.
void TestPainterCanvas::textOfAnyHeightIsDrawn_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bold");
    QTest::newRow("12, as at 800") << 12 << false;
    QTest::newRow("63") << 63 << true;
    QTest::newRow("64, the largest cached") << 64 << false;
    QTest::newRow("65") << 65 << true;
    QTest::newRow("104 bold, as at 4960") << 104 << true;
    QTest::newRow("127") << 127 << false;
    QTest::newRow("128") << 128 << false;
    QTest::newRow("300") << 300 << true;
}

void TestPainterCanvas::textOfAnyHeightIsDrawn()
{
    QFETCH(int, height);
    QFETCH(bool, bold);
    Surface surface(QSize(height * 4, height * 2));
    surface.canvas.SetFontName(QStringLiteral("Arial"));
    surface.canvas.SetFontHeight(-height);
    surface.canvas.SetFontBold(bold);
    surface.canvas.TextOut(4, 4, QStringLiteral("Hra"));
    // Arial's capitals are some seven tenths of the letters' height.
    const QRect inked = extentOf(surface.finish(), Black);
    QVERIFY2(inked.height() >= height * 6 / 10 && inked.height() <= height * 8 / 10,
             qPrintable(QStringLiteral("inked rows: %1").arg(inked.height())));
}

// Where the layout puts a text by its measured width is where the text drawn at once puts it:
// the second word written at the first one's measured width lands, within half a pixel,
// where it lands when both are written as one text (the measured width being whole pixels, a
// little more than half a pixel when smoothed). So the gaps that the layout leaves after
// a measured text are the gaps seen, at every size.
void TestPainterCanvas::drawnTextEndsAtItsMeasuredWidth_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bold");
    QTest::newRow("12, as at 800") << -12 << false;
    QTest::newRow("16 bold, as at 800") << -16 << true;
    QTest::newRow("39, as at 2480") << -39 << false;
    QTest::newRow("104 bold, as at 4960") << -104 << true;
}

void TestPainterCanvas::drawnTextEndsAtItsMeasuredWidth()
{
    QFETCH(int, height);
    QFETCH(bool, bold);
    const QList<QPair<QString, QString>> texts = {
        {QStringLiteral("Přesilová "), QStringLiteral("brankáře")},
        {QStringLiteral("Rozběhání a "), QStringLiteral("protažení:")},
        {QStringLiteral("000 min "), QStringLiteral("Hra:")}};
    const QSize size(-height * 16, -height * 2);
    for (const auto &[first, second] : texts) {
        Surface once(size);
        Surface inTwo(size);
        int split = 0;
        for (Surface *surface : {&once, &inTwo}) {
            surface->canvas.SetFontName(QStringLiteral("Arial"));
            surface->canvas.SetFontHeight(height);
            surface->canvas.SetFontBold(bold);
            split = 4 + surface->canvas.TextWidth(first);
        }
        once.canvas.TextOut(4, 2, first + second);
        inTwo.canvas.TextOut(4, 2, first);
        inTwo.canvas.TextOut(split, 2, second);
        // The second word's ink, weighed by how dark each pixel is: its centre across.
        const auto centre = [split](const QImage &image) {
            double sum = 0, weight = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = split; x < image.width(); ++x) {
                    const double ink = 255 - qGray(image.pixel(x, y));
                    sum += ink * x;
                    weight += ink;
                }
            }
            return weight > 0 ? sum / weight : -1.0;
        };
        const double atOnce = centre(once.finish());
        const double separately = centre(inTwo.finish());
        QVERIFY(atOnce > split);
        QVERIFY2(qAbs(atOnce - separately) <= 0.6, qPrintable(QStringLiteral("%1%2: %3 against %4")
                                                                  .arg(first, second)
                                                                  .arg(atOnce)
                                                                  .arg(separately)));
    }
}

// Letters beyond the glyph cache are filled tile by tile; a tile cut by the painter's clip must
// paint nothing outside it, and a painter that scales draws them through a tile of their own.
void TestPainterCanvas::bigTextKeepsToTheClipAndTheTransform_data()
{
    QTest::addColumn<QRect>("clip"); // empty: none
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QRect>("inked"); // where the letters may be
    QTest::newRow("clipped through the letters")
        << QRect(0, 0, 700, 90) << 1.0 << QRect(0, 0, 700, 90);
    QTest::newRow("clipped at the left")
        << QRect(150, 0, 550, 300) << 1.0 << QRect(150, 0, 550, 300);
    QTest::newRow("halved") << QRect() << 0.5 << QRect(0, 0, 350, 150);
}

void TestPainterCanvas::bigTextKeepsToTheClipAndTheTransform()
{
    QFETCH(QRect, clip);
    QFETCH(qreal, scale);
    QFETCH(QRect, inked);
    Surface surface(QSize(700, 300), Red);
    if (!clip.isEmpty())
        surface.painter.setClipRect(clip);
    surface.painter.scale(scale, scale);
    surface.canvas.SetFontName(QStringLiteral("Arial"));
    surface.canvas.SetFontHeight(-200);
    surface.canvas.TextOut(10, 20, QStringLiteral("Hráč"));
    const QImage &image = surface.finish();

    const QRect extent = extentOf(image, Black);
    QVERIFY(!extent.isEmpty());
    QVERIFY2(inked.contains(extent), qPrintable(QStringLiteral("ink at %1,%2 %3x%4")
                                                    .arg(extent.x())
                                                    .arg(extent.y())
                                                    .arg(extent.width())
                                                    .arg(extent.height())));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!inked.contains(x, y))
                QVERIFY2(image.pixel(x, y) == Red,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
}

void TestPainterCanvas::textHeightIsTheCellHeightWhateverTheText()
{
    Surface surface(QSize(10, 10));
    surface.canvas.SetFontName(QStringLiteral("Arial"));
    surface.canvas.SetFontHeight(-16);
    const QFontMetrics metrics(surface.painter.font(), &surface.image);

    QCOMPARE(surface.canvas.TextHeight(QStringLiteral("M")), metrics.ascent() + metrics.descent());
    QCOMPARE(surface.canvas.TextHeight(QStringLiteral("gy")), surface.canvas.TextHeight("M"));
    QCOMPARE(surface.canvas.TextHeight(QStringLiteral(".")), surface.canvas.TextHeight("M"));
    QCOMPARE(surface.canvas.TextHeight(QString()), surface.canvas.TextHeight("M"));
    QVERIFY(surface.canvas.TextHeight("M") > 16);
}

void TestPainterCanvas::fontHeights_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pixelSize");

    QTest::newRow("-12") << -12 << 12;
    QTest::newRow("-16") << -16 << 16;
    QTest::newRow("-48") << -48 << 48;
    QTest::newRow("0 takes the default") << 0 << 13;
}

void TestPainterCanvas::fontHeights()
{
    QFETCH(int, height);
    QFETCH(int, pixelSize);

    Surface surface(QSize(10, 10));
    surface.canvas.SetFontName(QStringLiteral("Arial"));
    surface.canvas.SetFontHeight(height);
    QCOMPARE(QFontInfo(surface.painter.font()).pixelSize(), pixelSize);
}

void TestPainterCanvas::fontHeightIsInDevicePixelsAtAnyResolution()
{
    Surface screen(QSize(10, 10));
    QImage fine(10, 10, QImage::Format_RGB32);
    fine.setDotsPerMeterX(23622); // 600 dots per inch, a printer's resolution
    fine.setDotsPerMeterY(23622);
    QPainter painter(&fine);
    TPainterCanvas printer(painter);

    for (TCanvas *canvas :
         {static_cast<TCanvas *>(&screen.canvas), static_cast<TCanvas *>(&printer)}) {
        canvas->SetFontName(QStringLiteral("Arial"));
        canvas->SetFontHeight(-40);
    }
    QCOMPARE(printer.TextHeight("M"), screen.canvas.TextHeight("M"));
    QCOMPARE(printer.TextWidth("Kalimor"), screen.canvas.TextWidth("Kalimor"));

    // A positive height asks for the whole cell.
    printer.SetFontHeight(40);
    QVERIFY2(qAbs(printer.TextHeight("M") - 40) <= 1,
             qPrintable(QString::number(printer.TextHeight("M"))));
}

void TestPainterCanvas::boldIsWiderThanNormal()
{
    Surface surface(QSize(10, 10));
    surface.canvas.SetFontName(QStringLiteral("Arial"));
    surface.canvas.SetFontHeight(-16);
    const QString text = QStringLiteral("Příprava a rozběhání");
    const int normal = surface.canvas.TextWidth(text);
    QCOMPARE(QFontInfo(surface.painter.font()).weight(), int(QFont::Normal));
    surface.canvas.SetFontBold(true);
    QCOMPARE(QFontInfo(surface.painter.font()).weight(), int(QFont::Bold));
    QVERIFY2(
        surface.canvas.TextWidth(text) > normal,
        qPrintable(QStringLiteral("%1 <= %2").arg(surface.canvas.TextWidth(text)).arg(normal)));
    surface.canvas.SetFontBold(false);
    QCOMPARE(surface.canvas.TextWidth(text), normal);
}

void TestPainterCanvas::arialResolvesToItsMetricTwin()
{
    Surface surface(QSize(10, 10));
    surface.canvas.SetFontName(QStringLiteral("Arial"));
    const QString family = QFontInfo(surface.painter.font()).family();
    QVERIFY2(family == QLatin1String("Arial") || family == QLatin1String("Liberation Sans"),
             qPrintable(family));
}

void TestPainterCanvas::settingsReadBack()
{
    Surface surface(QSize(10, 10));
    surface.canvas.SetFontName(QStringLiteral("Arial"));
    surface.canvas.SetFontHeight(-12);
    surface.canvas.SetFontBold(true);
    surface.canvas.SetPenColor(Qt::red);
    surface.canvas.SetPenWidth(0);
    QCOMPARE(surface.canvas.FontName(), QStringLiteral("Arial"));
    QCOMPARE(surface.canvas.FontHeight(), -12);
    QVERIFY(surface.canvas.FontBold());
    QCOMPARE(surface.canvas.PenColor(), QColor(Qt::red));
    QCOMPARE(surface.canvas.PenWidth(), 0);
}

void TestPainterCanvas::copyRectStretchesWithHardEdges()
{
    QImage checker(2, 2, QImage::Format_RGB32);
    checker.setPixel(0, 0, Black);
    checker.setPixel(1, 0, White);
    checker.setPixel(0, 1, White);
    checker.setPixel(1, 1, Black);

    Surface surface(QSize(16, 16), Red);
    surface.canvas.CopyRect(QRect(4, 4, 8, 8), checker, QRect(0, 0, 2, 2));
    const QImage &image = surface.finish();

    QVERIFY(allOf(image, QRect(4, 4, 4, 4), Black));
    QVERIFY(allOf(image, QRect(8, 4, 4, 4), White));
    QVERIFY(allOf(image, QRect(4, 8, 4, 4), White));
    QVERIFY(allOf(image, QRect(8, 8, 4, 4), Black));
    QCOMPARE(extentOf(image, Black) | extentOf(image, White), QRect(4, 4, 8, 8));
}

// A cell is drawn from the averaging stretch, written straight into a plain bitmap and drawn
// by the painter onto a clipped one. At a whole scale, where a plain stretch is unambiguous,
// both must make every source pixel the same block of pixels, also for a cell only partly on
// the page.
void TestPainterCanvas::copyRectStretchesAlikeOnEveryPath_data()
{
    QTest::addColumn<QRect>("dest");
    QTest::addColumn<int>("scale");
    QTest::newRow("unchanged") << QRect(3, 5, 24, 45) << 1;
    QTest::newRow("three times") << QRect(3, 5, 72, 135) << 3;
    QTest::newRow("past the edges") << QRect(-10, -7, 96, 180) << 4;
    QTest::newRow("tall") << QRect(5, 3, 288, 540) << 12;
    // Cells too big to keep are stretched a part at a time, straight into a plain bitmap.
    QTest::newRow("big") << QRect(5, 3, 576, 1080) << 24;
    QTest::newRow("big, past the edges") << QRect(-30, -20, 600, 1125) << 25;
}

void TestPainterCanvas::copyRectStretchesAlikeOnEveryPath()
{
    QFETCH(QRect, dest);
    QFETCH(int, scale);
    QImage source(24, 45, QImage::Format_RGB888);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x * 10, y * 5, (x * y) % 256));
    }
    const QSize page(std::max(80, dest.right() + 10), std::max(150, dest.bottom() + 10));
    Surface direct(page, Red);
    direct.canvas.CopyRect(dest, source, source.rect());
    Surface general(page, Red);
    general.painter.setClipRect(QRect(QPoint(0, 0), page));
    general.canvas.CopyRect(dest, source, source.rect());

    const QImage &image = direct.finish();
    QCOMPARE(image, general.finish());
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QPoint from((x - dest.x()) / scale, (y - dest.y()) / scale);
            const bool inside = dest.contains(x, y);
            QCOMPARE(image.pixel(x, y), inside ? source.pixel(from) : Red);
        }
    }
}

// Big pictures and big text are written straight into a 32-bit bitmap. Onto a bitmap of any
// other format they go through the painter, and come out as on a 32-bit one in that format.
void TestPainterCanvas::bitmapsOfOtherFormatsAreDrawnThroughThePainter_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("levels"); // how far a channel may be off: smoothing in the coarse steps
    QTest::newRow("24-bit") << int(QImage::Format_RGB888) << 0;
    QTest::newRow("32-bit, not premultiplied") << int(QImage::Format_ARGB32) << 0;
    QTest::newRow("16-bit") << int(QImage::Format_RGB16) << 16;
    QTest::newRow("grey") << int(QImage::Format_Grayscale8) << 1;
}

void TestPainterCanvas::bitmapsOfOtherFormatsAreDrawnThroughThePainter()
{
    QFETCH(int, format);
    QFETCH(int, levels);
    QImage picture(24, 45, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 10, y * 5, (x * y) % 256));
    }
    const auto draw = [&picture](TPainterCanvas &canvas) {
        // Too big to keep: stretched a part at a time, as a cell of a wide page is.
        canvas.CopyRect(QRect(5, 3, 576, 1080), picture, picture.rect());
        canvas.SetFontName(QStringLiteral("Arial"));
        canvas.SetFontHeight(-200);
        canvas.TextOut(40, 1100, QStringLiteral("Hráč"));
    };
    const QSize page(620, 1400);
    Surface plain(page);
    draw(plain.canvas);
    Surface other(page, White, QImage::Format(format));
    draw(other.canvas);
    const QImage expected = plain.finish()
                                .convertToFormat(QImage::Format(format))
                                .convertToFormat(QImage::Format_RGB32);
    const QImage actual = other.finish().convertToFormat(QImage::Format_RGB32);
    const auto near = [levels](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) <= levels && qAbs(qGreen(a) - qGreen(b)) <= levels &&
               qAbs(qBlue(a) - qBlue(b)) <= levels;
    };
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (!near(actual.pixel(x, y), expected.pixel(x, y)))
                QFAIL(qPrintable(QStringLiteral("%1,%2: %3 against %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(actual.pixel(x, y), 0, 16)
                                     .arg(expected.pixel(x, y), 0, 16)));
        }
    }
}

void TestPainterCanvas::copyRectOutsideTheSourceLeavesTheSurface_data()
{
    QTest::addColumn<QRect>("sourceRect");
    QTest::addColumn<QRect>("copied");

    QTest::newRow("source smaller than the rectangle") << QRect(0, 0, 4, 4) << QRect(0, 0, 4, 4);
    QTest::newRow("rectangle wider only") << QRect(0, 0, 4, 2) << QRect(0, 0, 4, 8);
    QTest::newRow("rectangle before the source") << QRect(-2, -2, 4, 4) << QRect(4, 4, 4, 4);
    QTest::newRow("rectangle beside the source") << QRect(4, 0, 2, 2) << QRect();
}

void TestPainterCanvas::copyRectOutsideTheSourceLeavesTheSurface()
{
    QFETCH(QRect, sourceRect);
    QFETCH(QRect, copied);

    QImage source(2, 2, QImage::Format_RGB32);
    source.fill(Red);
    Surface surface(QSize(12, 12), Blue);
    surface.canvas.CopyRect(QRect(0, 0, 8, 8), source, sourceRect);
    const QImage &image = surface.finish();

    QCOMPARE(extentOf(image, Red), copied);
    if (!copied.isEmpty())
        QVERIFY(allOf(image, copied, Red));
    QCOMPARE(extentOf(image, Red) | extentOf(image, Blue), QRect(0, 0, 12, 12));
}

QTEST_MAIN(TestPainterCanvas)
#include "tst_paintercanvas.moc"
