// SPDX-License-Identifier: GPL-3.0-or-later
// A font file's outline tables as the printed page embeds them: read, every glyph's advance
// taken, and a subset made of the glyphs the input's last bytes name. A subset that holds any
// outline must read back as a face of its own, with no more glyphs than the face it came from.

#include "page/TrueTypeFont.h"

#include <QtEndian>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>

namespace {

// The table of that tag in a font file's directory; empty where there is none or it does not
// fit in the file.
QByteArray tableOf(const QByteArray &file, const char *tag)
{
    if (file.size() < 12)
        return QByteArray();
    const int count = qFromBigEndian<quint16>(file.constData() + 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 12 + 16 * qsizetype(i);
        if (entry + 16 > file.size())
            break;
        if (std::memcmp(file.constData() + entry, tag, 4) != 0)
            continue;
        const qint64 offset = qFromBigEndian<quint32>(file.constData() + entry + 8);
        const qint64 length = qFromBigEndian<quint32>(file.constData() + entry + 12);
        if (offset + length > file.size())
            return QByteArray();
        return file.mid(offset, length);
    }
    return QByteArray();
}

std::optional<TrueTypeFont> read(const QByteArray &file)
{
    return TrueTypeFont::fromTables([&file](const char *tag) { return tableOf(file, tag); },
                                    QStringLiteral("Fuzz"), false, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<TrueTypeFont> font = read(file);
    if (!font)
        return 0;
    volatile double metrics = font->ascent() + font->descent() + font->box().width();
    for (int glyph = 0; glyph < font->glyphCount(); ++glyph)
        metrics = metrics + font->advance(quint16(glyph));
    std::set<quint16> glyphs;
    for (size_t at = size - std::min<size_t>(size, 32); at + 1 < size; at += 2)
        glyphs.insert(quint16(data[at] | data[at + 1] << 8));
    const QByteArray subset = font->subset(glyphs);
    const std::optional<TrueTypeFont> again = read(subset);
    if (!tableOf(subset, "glyf").isEmpty() &&
        (!again || again->glyphCount() > font->glyphCount()))
        __builtin_trap();
    return 0;
}
