// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QFile;

// File services, on paths relative to the working directory unless they are absolute.
namespace Files {

// Whether a file of that name exists; a folder does not count. On Windows a name that opens a
// device (cviceni\con.jpg) counts, as no regular file that the reader refuses.
bool fileExists(const QString &path);

// The names (without folder) of the entries of the folder whose names match the wildcard
// pattern, whatever the case of their letters: hidden and system files and sub-folders
// included. In the order the file system gives them; empty when the folder does not exist.
// An entry whose name is no text in the file system's encoding (UTF-8), such as one copied from
// an old archive, is left out: no path made from a text can name it.
QStringList listMatching(const QString &folder, const QString &pattern);

// The path folder/entry of the entry whose name equals name whatever the case of its letters
// (an entry spelled exactly so is preferred); an empty string when there is none. The path names
// the entry as the folder spells it on Windows too, where any spelling would open it. The folder's
// names are indexed once and listed again only when the folder has changed, so a lookup costs
// the same in a folder of ten thousand entries as in one of ten. Safe to call from any thread.
QString findFile(const QString &folder, const QString &name);

// What tells one version of a file's contents from another: its size and when it was last
// written, in the file system's own units.
struct Version {
    qint64 size = 0;
    qint64 modified = 0;

    bool operator==(const Version &) const = default;
};

// The version of the regular file (a link to one counts) at the path, read in one look at the
// file system; none when there is no such file.
std::optional<Version> versionOf(const QString &path);

// The reasons the reader gives for a file it refuses by its kind or its size.
inline const QString NotARegularFile = QStringLiteral("není běžný soubor");
inline const QString TooLarge = QStringLiteral("soubor je příliš velký");

// No limit to the size of a file that is opened.
constexpr qint64 AnySize = -1;

// Opens the file for reading when it is a regular file (a link to one counts) of at most maxSize
// bytes. Anything else is refused at once, without waiting: a FIFO or a device would have the
// program wait for ever or read without end. Throws EFOpenError "Cannot open file "<name>".
// <reason>", with the system's reason, "není běžný soubor" or "soubor je příliš velký". The
// file is opened from its descriptor, so its fileName() is empty afterwards.
void openForReading(QFile &file, qint64 maxSize = AnySize);

// Reads the whole file, opened as above; a file that grows past maxSize while it is read is
// refused too. Throws EFOpenError, naming the file and the reason.
QByteArray readAll(const QString &path, qint64 maxSize = AnySize);

// Writes the bytes as one file, whole or not at all, through WholeFile: throws EFileWriteError,
// and an older file stays byte for byte as it was.
void writeFile(const QString &path, const QByteArray &bytes);

// Makes what renames and removals did in the folder survive a power cut. A folder that cannot be
// synced is left as it is: its file system keeps no such promise anyway.
void syncFolder(const QString &folder);
// Puts the file from in the place of to, in one step; the system's reason when that fails, else
// an empty string.
QString replaceFile(const QString &from, const QString &to);
// Removes the file; the system's reason when it is still there, else an empty string (also when
// it was never there).
QString removeFile(const QString &path);

// The working directory as a full path, and setting it back. setCurrentDir throws EInOutError
// when the directory cannot be entered.
QString currentDir();
void setCurrentDir(const QString &path);

} // namespace Files
