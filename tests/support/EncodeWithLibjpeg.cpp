// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/EncodeWithLibjpeg.h"

#include <cstdlib>

// Compresses the samples row by row into a buffer in memory and returns the result as a byte
// array. The samples must hold at least width * height * components bytes, as nothing checks their
// size. configure runs between the defaults, which would overwrite its settings, and the start of
// compression, which fixes them.
QByteArray encodeWithLibjpeg(int width, int height, J_COLOR_SPACE space, int components,
                             const QByteArray &samples,
                             const std::function<void(jpeg_compress_struct &)> &configure)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Starting from null and zero makes libjpeg allocate the buffer itself and enlarge it as
    // needed; the caller then has to free it.
    unsigned char *output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &output, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<JSAMPLE *>(const_cast<char *>(samples.constData())) +
                    qsizetype(y) * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Copies the bytes, so libjpeg's buffer can be freed right after.
    QByteArray bytes(reinterpret_cast<const char *>(output), qsizetype(size));
    std::free(output);
    return bytes;
}
