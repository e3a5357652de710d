// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/PainterCanvas.h"
#include "page/Stretch.h"

#include <QPainter>
#include <QTest>

namespace {

// Checks that Stretch::scaledPart gives each pixel of a shrunk or enlarged picture the mean of the
// source area it covers. A generated picture is scaled and set against references got another way:
// areaMean() in floating point, grey means worked out by hand, and Qt's own unsmoothed painting
// for whole factors. Further tests compare parts computed alone with the same parts of the whole,
// and draw thin lines through TPainterCanvas::CopyRect to see that they stay dark enough. The
// slots ending in _data fill the rows that the test of the same name then fetches one by one.
QImage pattern(QSize size, QImage::Format format)
{
    QImage image(size, format);
    // Each channel has its own formula, so that swapped channels or axes would show: pixel (1, 0)
    // is (37, 0, 0) and pixel (0, 1) is (11, 0, 53).
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (y * 53) % 256));
    }
    return image;
}

// The mean of the source area that pixel (x, y) of the result covers, in real arithmetic.
QRgb areaMean(const QImage &source, QSize size, int x, int y)
{
    // Source pixels per result pixel: 240 to 198 gives about 1.21, and an enlargement gives less
    // than 1, as 20 to 26 does with about 0.77.
    const double sx = double(source.width()) / size.width();
    const double sy = double(source.height()) / size.height();
    double sum[3] = {0, 0, 0};
    // From the source row holding the upper edge to the last one begun before the lower edge. With
    // 4 rows made 3, result row 1 covers 1.33 to 2.67, so rows 1 and 2 count with 0.67 each. The
    // height bound keeps a rounding error in the last row from reading past the picture.
    for (int j = int(y * sy); j < source.height() && j < (y + 1) * sy; ++j) {
        const double h = qMin<double>(j + 1, (y + 1) * sy) - qMax<double>(j, y * sy);
        for (int i = int(x * sx); i < source.width() && i < (x + 1) * sx; ++i) {
            // The overlap in both directions multiplied: the part of source pixel (i, j) that lies
            // under the result pixel.
            const double w = (qMin<double>(i + 1, (x + 1) * sx) - qMax<double>(i, x * sx)) * h;
            const QRgb p = source.pixel(i, j);
            sum[0] += w * qRed(p);
            sum[1] += w * qGreen(p);
            sum[2] += w * qBlue(p);
        }
    }
    // The weights added up to this area, so dividing by it turns the sums into means.
    const double area = sx * sy;
    return qRgb(qRound(sum[0] / area), qRound(sum[1] / area), qRound(sum[2] / area));
}

} // namespace

class TestStretch : public QObject {
    Q_OBJECT

private slots:
    void eachPixelIsTheMeanOfWhatItCovers_data();
    void eachPixelIsTheMeanOfWhatItCovers();
    void meansAreRoundedToTheNearest_data();
    void meansAreRoundedToTheNearest();
    void wholeEnlargementIsQtsPlainStretch_data();
    void wholeEnlargementIsQtsPlainStretch();
    void anyPartIsThatPartOfTheWhole();
    void thinLinesSurviveShrinking_data();
    void thinLinesSurviveShrinking();
};

// Ratios with and without a common grid, an exact third, an enlargement by a broken factor, and
// one size that grows across while it shrinks down. The 16-bit format checks a source that is
// neither of the other two.
void TestStretch::eachPixelIsTheMeanOfWhatItCovers_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    QTest::newRow("a cell at 800")
        << QSize(240, 450) << QSize(198, 371) << int(QImage::Format_RGB888);
    QTest::newRow("to 0.8, 32-bit") << QSize(50, 40) << QSize(40, 32) << int(QImage::Format_RGB32);
    QTest::newRow("to a third") << QSize(30, 60) << QSize(10, 20) << int(QImage::Format_RGB888);
    QTest::newRow("enlarged 1.3") << QSize(20, 30) << QSize(26, 39) << int(QImage::Format_RGB32);
    QTest::newRow("wider, lower") << QSize(20, 30) << QSize(47, 11) << int(QImage::Format_RGB888);
    QTest::newRow("other format") << QSize(20, 30) << QSize(13, 17) << int(QImage::Format_RGB16);
}

// The result has to be 32-bit whatever the source's format. One level of difference per channel is
// allowed, because the weights of the tested code are fixed-point and those of areaMean() are not.
void TestStretch::eachPixelIsTheMeanOfWhatItCovers()
{
    QFETCH(QSize, source);
    QFETCH(QSize, size);
    QFETCH(int, format);
    const QImage image = pattern(source, QImage::Format(format));
    // The last rectangle is in the result's coordinates; here it asks for all of it.
    const QImage scaled = Stretch::scaledPart(image, image.rect(), size, QRect(QPoint(), size));
    QCOMPARE(scaled.size(), size);
    QCOMPARE(scaled.format(), QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb expected = areaMean(image, size, x, y);
            const QRgb actual = scaled.pixel(x, y);
            QVERIFY2(qAbs(qRed(actual) - qRed(expected)) <= 1 &&
                         qAbs(qGreen(actual) - qGreen(expected)) <= 1 &&
                         qAbs(qBlue(actual) - qBlue(expected)) <= 1,
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
}

// Means that end in a quarter, a half and three quarters, which the fixed-point weights hold
// exactly: the first rounds down, the others up. Truncating would bring all three down.
void TestStretch::meansAreRoundedToTheNearest_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QList<int>>("grey");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("expected");
    // 2 x 2 to one pixel: each source pixel weighs a quarter.
    QTest::newRow("10.25") << QSize(2, 2) << QList<int>{10, 11, 10, 10} << QSize(1, 1)
                           << QList<int>{10};
    QTest::newRow("10.5") << QSize(2, 2) << QList<int>{10, 11, 10, 11} << QSize(1, 1)
                          << QList<int>{11};
    QTest::newRow("10.75") << QSize(2, 2) << QList<int>{10, 11, 11, 11} << QSize(1, 1)
                           << QList<int>{11};
    // Four to three: the pixels' means are (3a + b) / 4, (b + c) / 2 and (c + 3d) / 4, here
    // 10.25, 11.5 and 12.75. Across, each row of the result is one row of the source; down,
    // every row of the result mixes two.
    QTest::newRow("4 to 3 across")
        << QSize(4, 1) << QList<int>{10, 11, 12, 13} << QSize(3, 1) << QList<int>{10, 12, 13};
    QTest::newRow("4 to 3 down") << QSize(1, 4) << QList<int>{10, 11, 12, 13} << QSize(1, 3)
                                 << QList<int>{10, 12, 13};
}

void TestStretch::meansAreRoundedToTheNearest()
{
    QFETCH(QSize, source);
    QFETCH(QList<int>, grey);
    QFETCH(QSize, size);
    QFETCH(QList<int>, expected);
    QImage image(source, QImage::Format_RGB32);
    // The greys are listed row by row: in a picture 1 wide and 4 high, index 2 lands at (0, 2).
    for (int i = 0; i < grey.size(); ++i)
        image.setPixel(i % source.width(), i / source.width(), qRgb(grey[i], grey[i], grey[i]));
    const QImage scaled = Stretch::scaledPart(image, image.rect(), size, QRect(QPoint(), size));
    QList<int> actual;
    // Read back in the same order as the expected list. One channel is enough, as all three were
    // set equal.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            actual.append(qRed(scaled.pixel(x, y)));
    }
    QCOMPARE(actual, expected);
}

void TestStretch::wholeEnlargementIsQtsPlainStretch_data()
{
    QTest::addColumn<int>("factor");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("5") << 5;
}

// At a whole factor each result pixel lies inside a single source pixel, so its mean is that
// pixel's colour. That is why the two pictures must be equal here, with no tolerance.
void TestStretch::wholeEnlargementIsQtsPlainStretch()
{
    QFETCH(int, factor);
    const QImage image = pattern(QSize(24, 45), QImage::Format_RGB888);
    const QSize size = image.size() * factor;
    QImage qts(size, QImage::Format_RGB32);
    QPainter painter(&qts);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(), size), image);
    painter.end();
    QCOMPARE(Stretch::scaledPart(image, image.rect(), size, QRect(QPoint(), size)), qts);
}

// What a band of a saved page needs: each part computed on its own is that part of the whole.
void TestStretch::anyPartIsThatPartOfTheWhole()
{
    const QImage image = pattern(QSize(240, 450), QImage::Format_RGB888);
    // Not at the picture's corner, so that the offset of the source area and that of the part must
    // both be counted.
    const QRect source(3, 5, 200, 400);
    // One size shrinks (to 0.75 and 0.825), the other enlarges by broken factors of about 6.1 and
    // 5.8, so that the edges of most parts fall inside source pixels.
    for (const QSize size : {QSize(150, 330), QSize(1227, 2301)}) {
        const QImage whole = Stretch::scaledPart(image, source, size, QRect(QPoint(), size));
        for (const QRect part : {QRect(0, 0, size.width(), 1), QRect(7, 13, 50, 29),
                                 QRect(0, size.height() - 3, size.width(), 3)})
            QCOMPARE(Stretch::scaledPart(image, source, size, part), whole.copy(part));
    }
}

// One-pixel lines in every position against the grid of a cell shrunk to 0.8: each stays a
// visible line, where a plain stretch drops every fifth.
void TestStretch::thinLinesSurviveShrinking_data()
{
    QTest::addColumn<bool>("across");
    QTest::newRow("upright lines") << false;
    QTest::newRow("lines across") << true;
}

void TestStretch::thinLinesSurviveShrinking()
{
    QFETCH(bool, across);
    const QSize source(240, 450);
    const QSize cell(192, 360);
    // At 0.8 five source pixels become four, so the grid repeats after five and these phases are
    // all the positions there are.
    for (int phase = 0; phase < 5; ++phase) {
        QImage drawing(source, QImage::Format_RGB888);
        drawing.fill(Qt::white);
        QPainter painter(&drawing);
        painter.setPen(Qt::black);
        if (across)
            painter.drawLine(0, 200 + phase, source.width() - 1, 200 + phase);
        else
            painter.drawLine(100 + phase, 0, 100 + phase, source.height() - 1);
        painter.end();

        // Left unfilled, since the copied picture covers all of it.
        QImage page(cell, QImage::Format_RGB32);
        QPainter pagePainter(&page);
        TPainterCanvas canvas(pagePainter);
        canvas.CopyRect(QRect(QPoint(), cell), drawing, drawing.rect());
        pagePainter.end();

        int darkest = 255;
        // Walks through the middle at right angles to the line, so that it is crossed wherever it
        // fell.
        for (int i = 0; i < (across ? cell.height() : cell.width()); ++i) {
            const QPoint at = across ? QPoint(cell.width() / 2, i) : QPoint(i, cell.height() / 2);
            darkest = qMin(darkest, qGray(page.pixel(at)));
        }
        // A result pixel covers 1.25 source pixels. The worst case is phase 2, where the line is
        // halved between two of them: each gets 0.5 / 1.25 = 0.4 black, a grey of 153. The other
        // phases give about 51 or 102.
        QVERIFY2(darkest <= 160,
                 qPrintable(QStringLiteral("phase %1: %2").arg(phase).arg(darkest)));
    }
}

QTEST_MAIN(TestStretch)
#include "tst_stretch.moc"
