// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// A club's pack: the drills a coach has found in the catalogue, passed on as one drill file
// (*.kalimor-cviceni) that the editor imports.
namespace CataloguePack {

// Asks where to save the pack, proposing a path; empty when the coach cancels. A file dialog
// unless replaced (by the tests).
using PathChooser = std::function<QString(QWidget *parent, const QString &proposed)>;
void setPathChooser(PathChooser chooser);
QString askWhereToSave(QWidget *parent, const QString &proposedPath);

struct Written {
    int drills = 0;
    // The drawings left out, each with why, in Czech.
    QStringList leftOut;
};

// Writes the drills of the drawings (file names in the catalogue folder of the working
// directory) into one file at the path. A drill whose files could not come into another
// catalogue (a drawing that does not decode, no text) is left out and said so; a pack with no
// drill left is not written.
Result<Written> write(const QStringList &drawings, const QString &path);

} // namespace CataloguePack
