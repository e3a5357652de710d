// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/DirectBitmap.h"

#include <QTransform>

// Tests the device's type first, since only an image may be cast to QImage, then the bitmap's
// format and the painter's state; offset is written only on success, and clipping is left for the
// caller to check.
QImage *directBitmap(QPainter &painter, QPoint &offset)
{
    if (painter.device()->devType() != QInternal::Image)
        return nullptr;
    auto *bitmap = static_cast<QImage *>(painter.device());
    const bool plain = bitmap->format() == QImage::Format_RGB32 ||
                       bitmap->format() == QImage::Format_ARGB32_Premultiplied;
    const QTransform &transform = painter.transform();
    // A shift of 3.0 passes; 3.5 fails, as qRound makes it 4.
    const bool wholePixels = transform.type() <= QTransform::TxTranslate &&
                             transform.dx() == qRound(transform.dx()) &&
                             transform.dy() == qRound(transform.dy());
    if (!plain || !wholePixels || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    offset = QPoint(qRound(transform.dx()), qRound(transform.dy()));
    return bitmap;
}
