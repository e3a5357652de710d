#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's data files are plain 8-bit text in the Windows-1250 code page. Files saved
// by today's editors are UTF-8, so a file that begins with a UTF-8 byte-order mark, or that is
// valid UTF-8 and holds non-ASCII bytes, is read as UTF-8 instead.
namespace TextFile {

// Decodes the bytes up to the first NUL byte (a NUL ends the text).
QString decode(const QByteArray &bytes);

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

} // namespace TextFile
