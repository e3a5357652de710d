// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result.h"

#include <QSet>
#include <QString>

// The coach's own folder, the working directory of an installed program: "Kalimor" in the
// user's documents folder, holding a copy of the shipped data (the catalogue, the list files
// and whatever else the data folder ships) beside the coach's own drills and saved plans.
//
// The first start copies every shipped file. A later start (after an upgrade) copies the shipped
// files the folder has never had. A file that is there is never overwritten, renamed or deleted,
// and a shipped file the coach has deleted is not brought back: the folder keeps the list of
// what was once added in AddedList.
namespace CoachFolder {

// The file in the coach's folder that lists, one relative path a line, the shipped files once
// added to it.
inline constexpr char AddedList[] = ".kalimor-pridano";

// Where the coach's folder is. documents is the documents folder the desktop's user directories
// name (what xdg-user-dir DOCUMENTS answers), empty or the home folder when they name none:
// <documents>/Kalimor, else <home>/Documents/Kalimor when <home>/Documents exists, else
// <home>/Kalimor.
QString location(const QString &home, const QString &documents);

// The shipped files once added to the folder, by their paths relative to it; none when it keeps
// no list (the shipped data folder itself, for one).
QSet<QString> addedFiles(const QString &folder);

// Creates the folder when it is missing and adds the shipped files it has never had. The folder
// to work in, or why the coach's folder cannot be used (the shipped data folder is then the one
// to work in).
Result<QString> prepare(const QString &shippedDir, const QString &folder);

// All of it for the user running the program: finds the folder from the home folder and the
// desktop's user directories, prepares it, shows the problem (Reporter::showMessage) if there is
// one, and makes the result the working directory, which it returns. For the main() of every
// program that works in the coach's folder; needs the application object.
QString enter(const QString &shippedDir);

// The folder the save dialogs propose: the working directory, or the home folder when enter
// could not use the coach's folder and the program works in its installed data, which it may
// not change.
QString saveFolder();

// The text shown when the folder cannot be used.
QString problemText(const QString &folder, const QString &reason);

} // namespace CoachFolder
