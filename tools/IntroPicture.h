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

    // A baseline colour JPEG with Huffman tables made for the picture: the window is painted
    // first with this picture, and a single scan decodes in half the time of a progressive
    // file. The integer DCT and the tables made for it are not what the program's own codec
    // writes, so this goes to libjpeg directly.
    static QByteArray encode(const QImage &image);
};
