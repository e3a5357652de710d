// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

// Drawings that are sound as far as the catalogue-sized part that the picker shows, and damaged
// further down, where only a decode of the whole picture finds it.
namespace DamagedDrawing {

// A drawing 240 pixels wide: its top 450 rows hold WorkDir's four quadrants, the rows below a
// busy pattern, so that the file's bytes are spread over all of its rows.
QImage tall(int height);

// The JPEG cut short after the given share of its bytes.
QByteArray cut(const QByteArray &jpeg, double share);

// The JPEG with the image data of its last rows scrambled; the markers around it stay.
QByteArray corruptEnd(const QByteArray &jpeg);

} // namespace DamagedDrawing
