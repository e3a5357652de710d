// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// A drill passed on as one file, NAME.kalimor-cviceni, which holds its drawing, text and
// description, and such a file (or a club's pack of drills) taken into the catalogue of the
// working directory.
namespace DrillExchange {

// Asks where to export, proposing a path; or which file to import. Empty when the coach
// cancels. File dialogs unless replaced (by the tests).
using PathChooser = std::function<QString(QWidget *parent, const QString &proposed)>;
void setExportChooser(PathChooser chooser);
void setImportChooser(PathChooser chooser);

QString askWhereToExport(QWidget *parent, const QString &proposedPath);
QString askWhatToImport(QWidget *parent, const QString &folder);

// Writes the drill, with its files as the editor saves them, into the file at the path.
Result<> exportDrill(const Drill &drill, const QString &path);

// Reads the file and adds each of its drills to the catalogue under a free name; the names
// they took. Nothing is added unless every drill of the file is sound.
Result<QStringList> importFile(const QString &path);

} // namespace DrillExchange
