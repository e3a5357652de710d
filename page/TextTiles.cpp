// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/TextTiles.h"

#include "page/DirectBitmap.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

// Qt's largest cached letter, in pixels of em height. Qt reads the setting once, when it first
// draws text.
int largestCachedLetter()
{
    static const int size = [] {
        const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return set > 0 ? qMin(set, TextTiles::LargestCachedLetter) : TextTiles::LargestCachedLetter;
    }();
    return size;
}

// A tile draws only the letters that reach it, so that a long line of big text is not drawn
// whole for every tile of its rows.
constexpr int Columns = 2048;

// The tile of that size holding the pixel at position v, counted from the page's origin.
qint64 tileOf(int v, int size)
{
    return v >= 0 ? v / size : -((-qint64(v) + size - 1) / size);
}

// One letter of a text: its outline, placed where the text's layout puts it, and the pixels it
// may touch; both relative to the start of the text's baseline.
struct Letter {
    QPainterPath outline;
    QRect reach;
};

using Outline = std::vector<Letter>;

// The letters of the text in the font, laid out as QPainter::drawText lays them out (the same
// shaping, so the same advances as the measured width). A letter's outline is its own, filled on
// its own: which letters a tile draws then changes nothing of the pixels they cover.
Outline outlineOf(const QFont &font, QPaintDevice *device, const QString &text)
{
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QPointF baseline(0, line.y() + line.ascent());
    Outline letters;
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont rawFont = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            QPainterPath path = rawFont.pathForGlyph(indexes[i]);
            if (path.isEmpty())
                continue;
            path.translate(positions[i] - baseline);
            // A pixel beyond the outline's control points, for the smoothing at its edges.
            const QRect reach = path.controlPointRect().toAlignedRect().adjusted(-1, -1, 1, 1);
            letters.push_back({std::move(path), reach});
        }
    }
    return letters;
}

// Outlines are loaded from the font anew for every letter, a good part of the cost of big text,
// and a page's texts are drawn band after band: each thread keeps the outlines it has made.
// Kept per thread because a path caches what it derives from its points, unguarded.
const Outline &cachedOutline(const QFont &font, QPaintDevice *device, const QString &text)
{
    constexpr size_t Kept = 256;
    thread_local std::map<std::pair<QString, QString>, Outline> outlines;
    auto key = std::make_pair(font.key(), text);
    const auto found = outlines.find(key);
    if (found != outlines.end())
        return found->second;
    if (outlines.size() >= Kept)
        outlines.clear();
    return outlines.emplace(std::move(key), outlineOf(font, device, text)).first->second;
}

// The part of the page that the letters may touch, in the painter's coordinates.
QRect reachOf(const Outline &letters, QPoint baseline)
{
    QRect reach;
    for (const Letter &letter : letters)
        reach |= letter.reach;
    return reach.translated(baseline);
}

// The letters reaching the tile's rectangle (in the painter's coordinates) in black onto the
// tile's pixels, an image of the rectangle's size. Each letter is smoothed as the tile's size
// and place on the page alone decide, whatever image the pixels belong to.
void drawLetters(const Outline &letters, QPoint baseline, const QRect &tileRect, QImage &pixels)
{
    QPainter tilePainter(&pixels);
    tilePainter.setRenderHint(QPainter::Antialiasing, true);
    tilePainter.setPen(Qt::NoPen);
    tilePainter.setBrush(Qt::black);
    tilePainter.translate(baseline - tileRect.topLeft());
    const QRect inTile = tileRect.translated(-baseline);
    for (const Letter &letter : letters) {
        if (letter.reach.intersects(inTile))
            tilePainter.drawPath(letter.outline);
    }
}

// The pixels of the bitmap's rectangle as an image of their own, without a copy.
QImage viewOf(QImage &bitmap, const QRect &rect)
{
    uchar *first = bitmap.scanLine(rect.top()) + qsizetype(rect.left()) * 4;
    return QImage(first, rect.width(), rect.height(), bitmap.bytesPerLine(), bitmap.format());
}

void copyPixels(const QImage &from, QImage &to)
{
    const size_t bytes = size_t(from.width()) * 4;
    for (int y = 0; y < from.height(); ++y)
        std::memcpy(to.scanLine(y), from.constScanLine(y), bytes);
}

// A tile shown whole is drawn onto the bitmap's own pixels. One that reaches beyond what is
// shown (the bitmap is a band of the page) is drawn onto a tile of its own, holding the
// bitmap's pixels where the two overlap, which are then copied back: the letters' pixels come
// out the same either way.
void drawOntoBitmap(const Outline &letters, QPoint baseline, const QRect &tileRect,
                    const QRect &shown, QImage &bitmap, QPoint offset)
{
    if (shown == tileRect) {
        QImage pixels = viewOf(bitmap, tileRect.translated(offset));
        drawLetters(letters, baseline, tileRect, pixels);
        return;
    }
    QImage tile(tileRect.size(), bitmap.format());
    tile.fill(Qt::white);
    QImage overlap = viewOf(tile, shown.translated(-tileRect.topLeft()));
    QImage under = viewOf(bitmap, shown.translated(offset));
    copyPixels(under, overlap);
    drawLetters(letters, baseline, tileRect, tile);
    copyPixels(overlap, under);
}

} // namespace

namespace TextTiles {

bool needed(const QPainter &painter)
{
    return painter.device()->devType() == QInternal::Image &&
           painter.font().pixelSize() >= largestCachedLetter();
}

void draw(QPainter &painter, QPoint baseline, const QString &text, const QRect &visible)
{
    const Outline &letters = cachedOutline(painter.font(), painter.device(), text);
    const QRect reach = reachOf(letters, baseline);
    const QRect area = reach & visible;
    if (area.isEmpty())
        return;
    QPoint offset;
    QImage *bitmap = directBitmap(painter, offset);
    for (qint64 k = tileOf(area.top(), Rows); k <= tileOf(area.bottom(), Rows); ++k) {
        for (qint64 c = tileOf(area.left(), Columns); c <= tileOf(area.right(), Columns); ++c) {
            const QRect tileRect = QRect(int(c * Columns), int(k * Rows), Columns, Rows) & reach;
            const QRect shown = tileRect & visible;
            if (bitmap) {
                drawOntoBitmap(letters, baseline, tileRect, shown, *bitmap, offset);
                continue;
            }
            QImage tile(tileRect.size(), QImage::Format_ARGB32_Premultiplied);
            tile.fill(Qt::transparent);
            drawLetters(letters, baseline, tileRect, tile);
            painter.drawImage(shown.topLeft(), tile, shown.translated(-tileRect.topLeft()));
        }
    }
}

} // namespace TextTiles
