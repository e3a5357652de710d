// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

// Big text on a bitmap, drawn so that each row of it comes out the same whichever rows the
// bitmap holds: a page saved a band of rows at a time is then the page drawn at once.
//
// Qt takes small letters from its glyph cache, whose pixels do not depend on where the bitmap
// ends. Big ones it draws as outlines, and their smoothed edges in a row come out a little
// differently depending on where the bitmap ends above or below that row. Here their outlines
// are filled tile by tile, the tiles sitting at fixed rows and columns of the page: onto the
// bitmap's own pixels where a tile lies within it, else onto a tile of its own, copied back.
namespace TextTiles {

// The rows of a tile; a saved page's bands are whole tiles, so that each is drawn once.
constexpr int Rows = 32;

// Letters below this height, in pixels, come from Qt's glyph cache, as fast as text gets and
// the same pixels whichever rows a band holds; taller ones go through the tiles. Qt's FreeType
// engine makes no cached bitmaps of letters above 64 pixels: were Qt told to cache bigger ones
// (QT_MAX_CACHED_GLYPH_SIZE), it would draw nothing for them. So the cache is never raised, and
// a lower setting in the environment is followed.
constexpr int LargestCachedLetter = 64;

// Whether text in the painter's font on its device needs the tiles.
bool needed(const QPainter &painter);

// Draws the text in black with its baseline starting at baseline, into the part of the page
// that is visible (in the painter's coordinates).
void draw(QPainter &painter, QPoint baseline, const QString &text, const QRect &visible);

} // namespace TextTiles
