// SPDX-License-Identifier: GPL-3.0-or-later
// Cleaning a number box: the result is "0" or digits without a leading zero.

#include "sheet/MyUtils.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString clean = JenCislice(text);
    if (clean.isEmpty())
        __builtin_trap();
    if (clean != QLatin1String("0") && clean.front() == QLatin1Char('0'))
        __builtin_trap();
    for (const QChar c : clean) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            __builtin_trap();
    }
    return 0;
}
