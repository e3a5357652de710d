// SPDX-License-Identifier: GPL-3.0-or-later
// The decoding and line splitting of list files and the catalogue's text files.

#include "platform/TextFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = TextFile::decode(bytes);
    if (text.contains(QChar(0)))
        __builtin_trap();
    const QStringList lines = TextFile::splitLines(text);
    for (const QString &line : lines) {
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
            __builtin_trap();
    }
    return 0;
}
