// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/JpegBombs.h"

#include <cstdio> // jpeglib.h needs size_t and FILE declared first
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace JpegBombs {

QByteArray multiScan()
{
    return QByteArray::fromBase64(
        "/9j/7gAOQWRvYmUAZAAAAAAC/9sAQwAGBAUGBQQGBgYHFBYWGgAAAAAAAAAAAAAAAAAAAAAAAAAAHSUfGiAoKCgo"
        "KCooKCj2KCgoKCgAHCgoKCgoKCwo/8AAFAj41//TBAEiAAIRAQMRAQQiAAAeFgAAAAD/2gAIAQEAAD8AqmA//9k=");
}

// Made with libjpeg's own progressive scan script, as cjpeg -progressive makes it.
QByteArray progressive()
{
    constexpr int Width = 240;
    constexpr int Height = 450;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = Width;
    info.image_height = Height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(Width * 3);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            row[3 * x] = JSAMPLE(x);
            row[3 * x + 1] = JSAMPLE(y / 2);
            row[3 * x + 2] = JSAMPLE((x * y) & 0xFF);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

QByteArray progressiveDeclaredHuge()
{
    QByteArray bytes = progressive();
    // SOF2: marker, length (2), precision (1), height (2), width (2).
    const qsizetype frame = bytes.indexOf("\xFF\xC2");
    if (frame >= 0)
        bytes.replace(frame + 5, 4, "\xFF\xDC\xFF\xDC", 4);
    return bytes;
}

} // namespace JpegBombs
