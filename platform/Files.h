#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// File services, on paths relative to the working directory unless they are absolute.
namespace Files {

// Whether a file of that name exists; a folder does not count.
bool fileExists(const QString &path);

// The names (without folder) of the entries of the folder whose names match the wildcard
// pattern, whatever the case of their letters: hidden and system files and sub-folders
// included. In the order the file system gives them; empty when the folder does not exist.
QStringList listMatching(const QString &folder, const QString &pattern);

// The path folder/entry of the entry whose name equals name whatever the case of its letters
// (an entry spelled exactly so is preferred); an empty string when there is none.
QString findFile(const QString &folder, const QString &name);

// Reads the whole file. Throws EFOpenError, naming the file and the system's reason.
QByteArray readAll(const QString &path);

// The working directory as a full path, and setting it back. setCurrentDir throws EInOutError
// when the directory cannot be entered.
QString currentDir();
void setCurrentDir(const QString &path);

} // namespace Files
