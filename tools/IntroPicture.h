// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// The picture of the wizard's intro page: a dark line drawing on a light grey ground, a rink
// in perspective with a stick and a ball in front of it.
class IntroPicture {
public:
    static constexpr QSize Size{285, 345};

    static QImage render();

    // A progressive colour JPEG, which the program's own codec does not write (it writes
    // baseline only), so this goes to libjpeg directly.
    static QByteArray encodeProgressive(const QImage &image);
};
