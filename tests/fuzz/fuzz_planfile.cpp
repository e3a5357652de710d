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
    const PlanFile::ReadResult result = PlanFile::read(bytes);
    if (!result.ok()) {
        // Nothing of a refused file comes out.
        if (!(result.plan == PlanFile::Plan()))
            __builtin_trap();
        return 0;
    }
    if (!PlanFile::check(result.plan).isEmpty())
        __builtin_trap();
    const QByteArray written = PlanFile::write(result.plan);
    if (written.size() > PlanFile::MaxFileSize)
        __builtin_trap();
    const PlanFile::ReadResult again = PlanFile::read(written);
    if (!again.ok() || !(again.plan == result.plan))
        __builtin_trap();
    return 0;
}
