// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing file as the catalogue loads it: decoded up to the size the picture box shows.

#include "platform/Errors.h"
#include "platform/Jpeg.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const QImage image = Jpeg::decode(bytes, QSize(240, 450));
        if (image.width() > 240 || image.height() > 450)
            __builtin_trap();
    } catch (const EJpegError &) {
    }
    return 0;
}
