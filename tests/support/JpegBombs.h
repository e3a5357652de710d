// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Small JPEG files whose headers declare pictures that a decoder would need gigabytes for: the
// size, the components and the scans make libjpeg keep the whole image's coefficients.
namespace JpegBombs {

// 131 bytes from a broken camera card: a sequential picture of 65491 x 63703 with four
// components, the first of them in a scan of its own (about 8 GB of coefficients).
QByteArray multiScan();

// A sound progressive 240 x 450 drawing, every scan kept, whose frame header is made to declare
// 65500 x 65500 (about 12 GB of coefficients).
QByteArray progressiveDeclaredHuge();

// The sound progressive drawing itself, 240 x 450.
QByteArray progressive();

} // namespace JpegBombs
