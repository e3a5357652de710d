// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of drill descriptions, on any bytes: it either refuses them with a DrillError or
// gives a drill that the writer writes and the reader reads back the same, and that draws.

#include "drill/DrillFile.h"
#include "drill/DrillPicture.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_drill";
    static char *argv[] = {name, nullptr};
    static const QGuiApplication application(argc, argv); // painting needs its fonts set up

    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    Drill drill;
    try {
        drill = DrillFile::parse(bytes, QStringLiteral("fuzz.drill"), QStringLiteral("fuzz"));
    } catch (const DrillError &error) {
        if (error.fault().isEmpty() || error.line() < 0)
            __builtin_trap();
        return 0;
    }
    const QByteArray written = DrillFile::write(drill);
    const Drill again = DrillFile::parse(written, QStringLiteral("again.drill"), drill.fileName);
    if (!(again == drill) || DrillFile::write(again) != written)
        __builtin_trap();
    if (DrillPicture::render(drill).size() != DrillPicture::Size)
        __builtin_trap();
    return 0;
}
