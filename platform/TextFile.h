// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The program's data files are plain 8-bit text in the Windows-1250 code page. Today's editors
// save UTF-8, often into a file that was Windows-1250, so a file that begins with a UTF-8
// byte-order mark is read as UTF-8 and any other is decoded line by line: a line that is valid
// UTF-8, holds a multi-byte sequence and decodes only to characters that Windows-1250 can hold
// is UTF-8, every other line is Windows-1250.
namespace TextFile {

// Decodes the bytes up to the first NUL byte (a NUL ends the text).
QString decode(const QByteArray &bytes);
// The same with another single-byte code page than Windows-1250 for the lines that are not
// UTF-8. Throws EInOutError when Qt cannot decode that code page and the text is not plain
// ASCII.
QString decode(const QByteArray &bytes, const char *codePage);

// Splits a text into its lines. A line ends at CR LF, at a lone LF or at a lone CR; an LF
// followed by a CR is two line ends. A line end at the very end adds no empty line; an empty
// text has no lines. Every other character is kept.
QStringList splitLines(const QString &text);

// The largest text or list file that is read. No real description or list comes near it; a
// bigger file is some other file under a wrong name.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

// Reads a whole file and returns its lines as above. Throws EFOpenError when the file cannot
// be opened or read, is no regular file, or is larger than MaxFileSize.
QStringList readLines(const QString &path);

// The lines as a Windows-1250 file with CR LF after every line, or nothing when a character is
// missing from the code page or the bytes would be taken for UTF-8 by decode.
std::optional<QByteArray> encodeWindows1250(const QStringList &lines);

// The lines as a file that decode reads back to them: Windows-1250 where it can be, else UTF-8
// with a byte-order mark; CR LF after every line either way.
QByteArray encode(const QStringList &lines);

} // namespace TextFile
