// SPDX-License-Identifier: GPL-3.0-or-later
// Word-wrapped output of any text into any column: it returns, every line starts at the left
// edge, and y moves down one line height per line written.

#include "sheet/MyUtils.h"
#include "support/RecordingCanvas.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    int16_t left = 0;
    int16_t width = 0;
    std::memcpy(&left, data, 2);
    std::memcpy(&width, data + 2, 2);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4));

    TRecordingCanvas canvas;
    canvas.SetFontHeight(-(int(data[0] % 40)));
    canvas.SetFontBold(data[1] & 1);
    const int h = canvas.TextHeight(QStringLiteral("M"));
    int y = 7;
    VypisZalomene(canvas, left, left + width, y, text);

    const auto lines = canvas.calls(TRecordingCanvas::Op::TextOut);
    if (lines.isEmpty() || y != 7 + h * int(lines.size()))
        __builtin_trap();
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].x != left || lines[i].y != 7 + h * i)
            __builtin_trap();
    }
    return 0;
}
