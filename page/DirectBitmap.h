// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>

// The bitmap a painter draws on, when pixels can be written into it directly and come out as
// the painter would have drawn them: a 32-bit bitmap (QImage::Format_RGB32 or
// Format_ARGB32_Premultiplied) drawn on opaquely, over what is there, moved by whole pixels
// only. Null otherwise. offset takes the position in the bitmap of the painter's origin.
QImage *directBitmap(QPainter &painter, QPoint &offset);
