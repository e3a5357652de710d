// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QWidget;

// The plan file on disk: the file dialogs that ask for it and the reading and writing of its
// bytes. What the bytes mean is PlanFile's.
namespace SouborPlanu {

// The name proposed for a new plan file, in the working directory.
inline const QString NavrzeneJmeno = QStringLiteral("plan.kalimor");

// Asks where to save, proposing proposedPath (a full path); returns the full path chosen, or an
// empty string when the user cancelled. The default shows Qt's file dialog, which asks before
// replacing a file.
using SaveDialog = std::function<QString(QWidget *parent, const QString &proposedPath)>;
// Asks which plan to open, starting in folder; returns its full path, or an empty string.
using OpenDialog = std::function<QString(QWidget *parent, const QString &folder)>;

// Test seams: an empty function restores the default dialog.
void setSaveDialog(SaveDialog dialog);
void setOpenDialog(OpenDialog dialog);

// The dialogs, shown in the working directory, which is the same again after them: every data
// path of the program is relative to it.
QString ZeptejSeNaUlozeni(QWidget *parent);
QString ZeptejSeNaOtevreni(QWidget *parent);

// Writes the file whole or not at all: an existing file is replaced only by a complete new one.
// Throws EFCreateError naming the file and the system's reason.
void Zapis(const QString &path, const QByteArray &bytes);

// Reads the file through the platform's bounded reader: a file larger than the largest plan file,
// or no regular file (a FIFO, a device, a folder), is refused at once with the reason in Czech.
Result<QByteArray> Nacti(const QString &path);

} // namespace SouborPlanu
