// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

// A drawing far larger than the catalogue's 240 x 450, written as a JPEG row by row so that
// making it costs no more memory than one row. Its top-left 240 x 450 pixels are four
// quadrants of the colours below; everything else is dark grey.
namespace BigDrawing {

// 0 top left, 1 top right, 2 bottom left, 3 bottom right.
QColor quadrantColour(int quadrant);
QColor backgroundColour();

// Writes a baseline JPEG of width x height to the path; false when the file cannot be written.
bool write(const QString &path, int width, int height);

} // namespace BigDrawing
