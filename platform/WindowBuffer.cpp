// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowBuffer.h"

#include <QBackingStore>
#include <QImage>
#include <QPaintDevice>
#include <QWidget>

namespace WindowBuffer {

void prepare(QWidget &window)
{
    QBackingStore *store = window.backingStore();
    if (!store)
        return;
    const QRect whole(QPoint(), window.size());
    store->resize(whole.size());
    store->beginPaint(whole);
    // The raster backing stores paint on an image; no other kind is prepared.
    QPaintDevice *device = store->paintDevice();
    if (device && device->devType() == QInternal::Image)
        static_cast<QImage *>(device)->fill(window.palette().window().color());
    store->endPaint();
}

} // namespace WindowBuffer
