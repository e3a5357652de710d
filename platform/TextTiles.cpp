// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextTiles.h"

#include <QFontMetrics>
#include <QImage>

namespace {

const char GlyphCacheVariable[] = "QT_MAX_CACHED_GLYPH_SIZE";

// Qt's largest cached letter, in pixels of em height: 64 unless set otherwise. Qt reads the
// setting once, when it first draws text.
int largestCachedLetter()
{
    static const int size = [] {
        const int set = qEnvironmentVariableIntValue(GlyphCacheVariable);
        return set > 0 ? set : 64;
    }();
    return size;
}

// Qt passes over the parts of a letter's outline beyond the bitmap's sides: big text costs about
// a third less drawn in tiles a few thousand pixels wide than in tiles as wide as the text, and
// each pixel's coverage comes out the same.
constexpr int Columns = 2048;

// The tile of that size holding the pixel at position v, counted from the page's origin.
qint64 tileOf(int v, int size)
{
    return v >= 0 ? v / size : -((-qint64(v) + size - 1) / size);
}

// The text's coverage of the tile's rectangle (in the painter's coordinates) into the top-left
// of the tile's bitmap.
void drawTile(const QFont &font, QPoint baseline, const QString &text, const QRect &tileRect,
              QImage &tile)
{
    tile.fill(0);
    QPainter tilePainter(&tile);
    tilePainter.setRenderHint(QPainter::TextAntialiasing, true);
    tilePainter.setFont(font);
    tilePainter.setPen(Qt::black);
    tilePainter.translate(-tileRect.topLeft());
    tilePainter.drawText(baseline, text);
}

// The bitmap the painter draws on and the offset of its pixels from the painter's coordinates,
// when its pixels can be darkened directly: a 32-bit bitmap drawn on with a translation only.
QImage *directBitmap(QPainter &painter, QPoint &offset)
{
    auto *bitmap = static_cast<QImage *>(painter.device());
    const bool plain = bitmap->format() == QImage::Format_RGB32 ||
                       bitmap->format() == QImage::Format_ARGB32_Premultiplied;
    if (!plain || painter.transform().type() > QTransform::TxTranslate ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    offset = QPoint(qRound(painter.transform().dx()), qRound(painter.transform().dy()));
    return bitmap;
}

// Black of the tile's coverage over the bitmap's pixels, row by row; most of a tile is empty
// and is passed over.
void darken(QImage &bitmap, QPoint at, const QImage &tile, const QRect &part)
{
    for (int y = 0; y < part.height(); ++y) {
        const uchar *coverage = tile.constScanLine(part.top() + y) + part.left();
        auto *row = reinterpret_cast<QRgb *>(bitmap.scanLine(at.y() + y)) + at.x();
        for (int x = 0; x < part.width(); ++x) {
            const uint a = coverage[x];
            if (a == 0)
                continue;
            const QRgb p = row[x];
            const auto keep = [a](uint c) { return c - (c * a + 127) / 255; };
            row[x] = (p & 0xff000000) | keep(qRed(p)) << 16 | keep(qGreen(p)) << 8 | keep(qBlue(p));
        }
    }
}

} // namespace

namespace TextTiles {

void useGlyphCache()
{
    if (!qEnvironmentVariableIsSet(GlyphCacheVariable))
        qputenv(GlyphCacheVariable, QByteArray::number(LargestCachedLetter));
}

bool needed(const QPainter &painter)
{
    return painter.device()->devType() == QInternal::Image &&
           painter.font().pixelSize() >= largestCachedLetter();
}

void draw(QPainter &painter, QPoint baseline, const QString &text, const QRect &visible)
{
    const QFontMetrics metrics(painter.font(), painter.device());
    const int h = metrics.height();
    // As far as letters may reach beyond their cell: accents above it, tails below it (a few
    // hundredths of the cell in the fonts at hand).
    const int margin = qMax(2, h / 4);
    const QRect reach(baseline.x() - margin, baseline.y() - metrics.ascent() - margin,
                      metrics.horizontalAdvance(text) + 2 * margin, h + 2 * margin);
    const QRect area = reach & visible;
    if (area.isEmpty())
        return;
    QPoint offset;
    QImage *bitmap = directBitmap(painter, offset);
    // Black text needs nothing but its coverage.
    QImage tile(qMin(area.width(), Columns), Rows, QImage::Format_Alpha8);
    for (qint64 k = tileOf(area.top(), Rows); k <= tileOf(area.bottom(), Rows); ++k) {
        for (qint64 c = tileOf(area.left(), Columns); c <= tileOf(area.right(), Columns); ++c) {
            const QRect tileRect = QRect(int(c * Columns), int(k * Rows), Columns, Rows) & reach;
            drawTile(painter.font(), baseline, text, tileRect, tile);
            const QRect shown = tileRect & visible;
            const QRect part = shown.translated(-tileRect.topLeft());
            if (bitmap)
                darken(*bitmap, shown.topLeft() + offset, tile, part);
            else
                painter.drawImage(shown.topLeft(), tile, part);
        }
    }
}

} // namespace TextTiles
