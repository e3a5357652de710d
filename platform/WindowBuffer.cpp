// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowBuffer.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QStringList>
#include <QWidget>

namespace WindowBuffer {

namespace {

// The window systems whose backing stores are known to take a paint before their window is
// shown, each of them tested: X and Qt's offscreen one. Elsewhere the first paint makes the
// buffer, as always: on Windows, where the programs do not wait for their fonts, it would only be
// made sooner; on Wayland, whose store would also make the window's decorations then, untried.
bool preparesBeforeShowing()
{
    static const QStringList tested{QStringLiteral("xcb"), QStringLiteral("offscreen")};
    return tested.contains(QGuiApplication::platformName());
}

} // namespace

void prepare(QWidget &window)
{
    QBackingStore *store = window.backingStore();
    if (!store || !preparesBeforeShowing())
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
