// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of plan files: any bytes give a plan or an error, never a crash, and a plan that was
// taken is written so that reading it again gives it back equal.

#include "plan/PlanFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const Result<PlanFile::Plan> result = PlanFile::read(bytes);
    if (!result.ok()) {
        // A refusal always says why.
        if (result.problem().isEmpty())
            __builtin_trap();
        return 0;
    }
    if (!PlanFile::check(result.value()).isEmpty())
        __builtin_trap();
    const QByteArray written = PlanFile::write(result.value());
    if (written.size() > PlanFile::MaxFileSize)
        __builtin_trap();
    const Result<PlanFile::Plan> again = PlanFile::read(written);
    if (!again.ok() || !(again.value() == result.value()))
        __builtin_trap();
    return 0;
}
