// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

// Scaling of pictures by area averaging: each pixel of the result is the mean of the part of
// the source that it covers. Shrunk, a thin line fades to grey instead of vanishing between
// the sampled pixels; enlarged by a whole factor, every source pixel becomes a block of equal
// pixels, and at other factors only the pixels on a block's border mix their two neighbours.
//
// Each pixel of the result depends on its own position alone, so a picture made a few rows at a
// time, as a plan page saved in bands is, is the same to the bit as the one made at once.
namespace Stretch {

// The part (in the coordinates of the result) of sourceRect of the source scaled to size, as
// 32-bit pixels (QImage::Format_RGB32). sourceRect must lie inside the source.
QImage scaledPart(const QImage &source, const QRect &sourceRect, QSize size, const QRect &part);

// The same pixels written into the target (a 32-bit bitmap: QImage::Format_RGB32 or
// Format_ARGB32_Premultiplied) with the part's top-left at the point, which the part must fit
// in. False, having written nothing, when nothing of the part lies within the result.
bool scaleInto(const QImage &source, const QRect &sourceRect, QSize size, const QRect &part,
               QImage &target, QPoint at);

// The whole of it, kept for the next call with the same picture, part and size while it is
// small (a plan's cells at the usual widths): a plan saved again draws its cells unchanged.
// Safe to call from several threads.
QImage scaled(const QImage &source, const QRect &sourceRect, QSize size);

// The largest result, in pixels, that scaled() keeps.
constexpr qint64 KeptPixels = qint64(256) * 1024;

} // namespace Stretch
