// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DamagedDrawing.h"

#include "support/WorkDir.h"

#include <QPainter>

namespace DamagedDrawing {

// The pattern fills the whole image first and the quadrants are painted over its top afterwards,
// since in the other order the loop would overwrite them.
QImage tall(int height)
{
    QImage image(240, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < 240; ++x)
            row[x] = qRgb((x * 37 + y * 11) & 0xff, (x * y) & 0xff, (x ^ y) * 5 & 0xff);
    }
    QPainter painter(&image);
    painter.drawImage(QPoint(0, 0), WorkDir::quadrants(QSize(240, 450)));
    return image;
}

QByteArray cut(const QByteArray &jpeg, double share)
{
    // The share has to lie between 0 and 1, because first() must not be asked for more bytes than
    // there are.
    return jpeg.first(qsizetype(jpeg.size() * share));
}

QByteArray corruptEnd(const QByteArray &jpeg)
{
    // The last 5 % of the bytes before the end-of-image marker.
    QByteArray damaged = jpeg;
    // Leaves out the two bytes of the end-of-image marker, which the file is taken to end with.
    const qsizetype end = damaged.size() - 2;
    // For 1000 bytes, end is 998 and bytes 948 to 997 change; XOR with a non-zero value alters
    // each of them.
    for (qsizetype i = end - damaged.size() / 20; i < end; ++i)
        damaged[i] = char(damaged[i] ^ 0x5a);
    return damaged;
}

} // namespace DamagedDrawing
