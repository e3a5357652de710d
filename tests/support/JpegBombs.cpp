// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/JpegBombs.h"

#include "support/EncodeWithLibjpeg.h"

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
    QByteArray samples(Width * Height * 3, Qt::Uninitialized);
    for (int y = 0; y < Height; ++y) {
        char *row = samples.data() + y * Width * 3;
        for (int x = 0; x < Width; ++x) {
            row[3 * x] = char(x);
            // Halved so that the green ramp fits one byte over the full height: row 449 gives 224.
            row[3 * x + 1] = char(y / 2);
            row[3 * x + 2] = char((x * y) & 0xFF);
        }
    }
    // The scan script is set through the configure callback, so it comes after libjpeg's defaults
    // and before compression starts.
    return encodeWithLibjpeg(Width, Height, JCS_RGB, 3, samples,
                             [](jpeg_compress_struct &info) { jpeg_simple_progression(&info); });
}

QByteArray progressiveDeclaredHuge()
{
    QByteArray bytes = progressive();
    // SOF2: marker, length (2), precision (1), height (2), width (2).
    const qsizetype frame = bytes.indexOf("\xFF\xC2");
    // The height begins five bytes after the marker's 0xFF: two for the marker, two for the
    // length, one for the precision. Both sizes become 0xFFDC, which is 65500, the largest side
    // libjpeg accepts. Four bytes replace four, so everything after them stays in place.
    if (frame >= 0)
        bytes.replace(frame + 5, 4, "\xFF\xDC\xFF\xDC", 4);
    return bytes;
}

} // namespace JpegBombs
