// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Windows1250.h"

#include <algorithm>
#include <utility>

namespace Windows1250 {

namespace {

// Converts between Windows-1250 bytes and UTF-16 text from one list of the upper 128 characters,
// each placed at its byte minus 0x80. makeTable puts plain ASCII below that list for decoding,
// while makeReverse turns it round into pairs sorted by character for encoding. Decoding is an
// array lookup that has a character for every byte; encoding is a binary search and gives up on
// the first character without a byte. A change to an entry here reaches both directions.
constexpr std::array<char16_t, 128> upperHalf = {
    u'\u20AC', u'\x81',   u'\u201A', u'\x83',   u'\u201E', u'\u2026', u'\u2020', u'\u2021', // 80
    u'\x88',   u'\u2030', u'\u0160', u'\u2039', u'\u015A', u'\u0164', u'\u017D', u'\u0179', // 88
    u'\x90',   u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014', // 90
    u'\x98',   u'\u2122', u'\u0161', u'\u203A', u'\u015B', u'\u0165', u'\u017E', u'\u017A', // 98
    u'\u00A0', u'\u02C7', u'\u02D8', u'\u0141', u'\u00A4', u'\u0104', u'\u00A6', u'\u00A7', // A0
    u'\u00A8', u'\u00A9', u'\u015E', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u017B', // A8
    u'\u00B0', u'\u00B1', u'\u02DB', u'\u0142', u'\u00B4', u'\u00B5', u'\u00B6', u'\u00B7', // B0
    u'\u00B8', u'\u0105', u'\u015F', u'\u00BB', u'\u013D', u'\u02DD', u'\u013E', u'\u017C', // B8
    u'\u0154', u'\u00C1', u'\u00C2', u'\u0102', u'\u00C4', u'\u0139', u'\u0106', u'\u00C7', // C0
    u'\u010C', u'\u00C9', u'\u0118', u'\u00CB', u'\u011A', u'\u00CD', u'\u00CE', u'\u010E', // C8
    u'\u0110', u'\u0143', u'\u0147', u'\u00D3', u'\u00D4', u'\u0150', u'\u00D6', u'\u00D7', // D0
    u'\u0158', u'\u016E', u'\u00DA', u'\u0170', u'\u00DC', u'\u00DD', u'\u0162', u'\u00DF', // D8
    u'\u0155', u'\u00E1', u'\u00E2', u'\u0103', u'\u00E4', u'\u013A', u'\u0107', u'\u00E7', // E0
    u'\u010D', u'\u00E9', u'\u0119', u'\u00EB', u'\u011B', u'\u00ED', u'\u00EE', u'\u010F', // E8
    u'\u0111', u'\u0144', u'\u0148', u'\u00F3', u'\u00F4', u'\u0151', u'\u00F6', u'\u00F7', // F0
    u'\u0159', u'\u016F', u'\u00FA', u'\u0171', u'\u00FC', u'\u00FD', u'\u0163', u'\u02D9', // F8
};

constexpr std::array<char16_t, 256> makeTable()
{
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 0x80; ++byte)
        table[byte] = char16_t(byte);
    for (int byte = 0x80; byte < 0x100; ++byte)
        table[byte] = upperHalf[byte - 0x80];
    return table;
}

// The upper half by character, for the encoder's binary search.
using Entry = std::pair<char16_t, uchar>;
constexpr std::array<Entry, 128> makeReverse()
{
    std::array<Entry, 128> reverse{};
    // The character goes first because pairs compare by their first member: byte 0x8A becomes
    // {U+0160, 0x8A}.
    for (int byte = 0x80; byte < 0x100; ++byte)
        reverse[byte - 0x80] = {upperHalf[byte - 0x80], uchar(byte)};
    // Byte order is not character order (0x80 is U+20AC, 0xA0 is U+00A0), and the search needs the
    // latter.
    std::sort(reverse.begin(), reverse.end());
    return reverse;
}

constexpr std::array<Entry, 128> reverse = makeReverse();

} // namespace

const std::array<char16_t, 256> Table = makeTable();

void decodeAppend(QByteArrayView bytes, QString &text)
{
    const qsizetype start = text.size();
    text.resize(start + bytes.size());
    // Taken after the resize, which may move the text to new memory.
    QChar *out = text.data() + start;
    for (const char byte : bytes)
        *out++ = toUnicode(uchar(byte));
}

QString decode(QByteArrayView bytes)
{
    QString text;
    decodeAppend(bytes, text);
    return text;
}

std::optional<uchar> fromUnicode(char16_t c)
{
    if (c < 0x80)
        return uchar(c);
    // The 0 sorts below each stored byte, so the search lands on c's own entry if there is one.
    // U+0160 finds 0x8A; U+0100 lands on U+0102 and gives nothing.
    const auto found = std::lower_bound(reverse.begin(), reverse.end(), Entry{c, 0});
    if (found == reverse.end() || found->first != c)
        return std::nullopt;
    return found->second;
}

std::optional<QByteArray> encode(QStringView text)
{
    // One UTF-16 unit makes one byte, so the size is known beforehand and the loop fills all of
    // it. A surrogate pair has no entry, so it fails the whole text.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        const std::optional<uchar> byte = fromUnicode(c.unicode());
        if (!byte)
            return std::nullopt;
        *out++ = char(*byte);
    }
    return bytes;
}

} // namespace Windows1250
