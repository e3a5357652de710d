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

// Letters up to this height, in pixels, are drawn from Qt's glyph cache: several times faster
// than their outlines, and the same pixels whichever rows a band holds. The text of a plan saved
// 4960 wide is some 100 pixels high. Bigger letters go through the tiles: cached, letters of a
// page 46322 wide would take tens of megabytes.
constexpr int LargestCachedLetter = 128;

// Has Qt cache letters up to LargestCachedLetter, unless the environment says otherwise. To be
// called before the first text is drawn.
void useGlyphCache();

// Whether text in the painter's font on its device needs the tiles.
bool needed(const QPainter &painter);

// Draws the text in black with its baseline starting at baseline, into the part of the page
// that is visible (in the painter's coordinates).
void draw(QPainter &painter, QPoint baseline, const QString &text, const QRect &visible);

} // namespace TextTiles
