// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstdio> // jpeglib.h needs size_t and FILE declared first
#include <functional>

#include <jpeglib.h>

// Encodes raw samples (rows of width * components bytes, top down) with libjpeg directly, for
// inputs the codec does not write itself and to compare the codec's output with. configure
// sets what it wants after libjpeg's defaults. libjpeg's own error manager ends the run on an
// error.
QByteArray encodeWithLibjpeg(int width, int height, J_COLOR_SPACE space, int components,
                             const QByteArray &samples,
                             const std::function<void(jpeg_compress_struct &)> &configure);
