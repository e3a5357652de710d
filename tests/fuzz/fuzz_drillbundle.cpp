// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of drill files: any bytes give drills or a refusal, never a crash, and drills that
// were taken are written so that reading them again gives them back equal.

#include "drill/DrillBundle.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const Result<QList<BundledDrill>> result = DrillBundle::read(bytes);
    if (!result.ok()) {
        if (result.problem().isEmpty())
            __builtin_trap();
        return 0;
    }
    for (const BundledDrill &drill : result.value()) {
        if (!DrillBundle::check(drill).isEmpty())
            __builtin_trap();
    }
    const Result<QList<BundledDrill>> again = DrillBundle::read(DrillBundle::write(result.value()));
    if (!again.ok() || again.value() != result.value())
        __builtin_trap();
    return 0;
}
