// SPDX-License-Identifier: GPL-3.0-or-later
// The number boxes' string-to-integer conversion: it either gives a number or raises its error.

#include "platform/Convert.h"
#include "platform/Errors.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const int value = StrToInt(text);
        // A plain decimal text must give back exactly its own value.
        bool ok = false;
        const int reference = text.toInt(&ok, 10);
        if (ok && !text.startsWith(QLatin1Char(' ')) && reference != value)
            __builtin_trap();
    } catch (const EConvertError &e) {
        if (!e.message().contains(QLatin1String("is not a valid integer value")))
            __builtin_trap();
    }
    return 0;
}
