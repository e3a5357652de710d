// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The Windows-1250 code page, the one the program's data files are written in, from a table of
// its 256 bytes: the same on every platform, with no need for ICU or the system's converters.
// The five bytes the code page leaves undefined (81, 83, 88, 90, 98) stand for the C1 control
// characters of the same value, as Windows and ICU read them, so that any bytes come back as
// they were.
namespace Windows1250 {

// The character of each byte.
extern const std::array<char16_t, 256> Table;

inline QChar toUnicode(uchar byte)
{
    return QChar(Table[byte]);
}

// The text of the bytes; every byte is one character.
QString decode(QByteArrayView bytes);
// Appends the text of the bytes to text, so that a reader can decode a file line by line.
void decodeAppend(QByteArrayView bytes, QString &text);

// The byte of a character, or nothing when the code page lacks it.
std::optional<uchar> fromUnicode(char16_t c);
// The bytes of the text, or nothing when a character of it is missing from the code page.
std::optional<QByteArray> encode(QStringView text);

} // namespace Windows1250
