// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/CataloguePack.h"

#include "drill/DrillBundle.h"
#include "drill/DrillImport.h"
#include "platform/Catalogue.h"
#include "platform/Errors.h"
#include "platform/Files.h"

#include <QFileDialog>

namespace CataloguePack {

namespace {

// Asks where to save a pack and writes it. write() turns each drawing into a drill, then either
// collects it or notes why it was left out, and puts the collected ones into one file at the end.
// A platform error in that last step comes back as a refusal. The chooser kept here serves the
// whole program and, while set, takes the place of the file dialog.
PathChooser g_chooser;

} // namespace

void setPathChooser(PathChooser chooser)
{
    // An empty chooser brings the file dialog back.
    g_chooser = std::move(chooser);
}

QString askWhereToSave(QWidget *parent, const QString &proposedPath)
{
    if (g_chooser)
        return g_chooser(parent, proposedPath);
    return QFileDialog::getSaveFileName(
        parent, QStringLiteral("Exportovat zobrazená cvičení"), proposedPath,
        QStringLiteral("Cvičení programu Kalimor (*.%1)").arg(DrillBundle::Suffix));
}

Result<Written> write(const QStringList &drawings, const QString &path)
{
    QList<BundledDrill> drills;
    Written written;
    for (const QString &drawing : drawings) {
        const Result<BundledDrill> drill =
            DrillImport::fromDrawing(Catalogue::DrawingsFolder + u'/' + drawing);
        // An empty problem means the drill can go into the pack; value() is asked for only after
        // ok().
        const QString problem = drill.ok() ? DrillBundle::check(drill.value()) : drill.problem();
        // Once MaxDrills are collected, further good drills are left out as too many, while a
        // faulty one still gets its own reason.
        if (problem.isEmpty() && drills.size() < DrillBundle::MaxDrills)
            drills.append(drill.value());
        else
            written.leftOut.append(QStringLiteral("%1: %2").arg(
                drawing, problem.isEmpty() ? QStringLiteral("příliš mnoho cvičení") : problem));
    }
    // Refused before the path is touched, so a file already there stays as it was.
    if (drills.isEmpty())
        return Result<Written>::refused(
            QStringLiteral("Žádné ze zobrazených cvičení nelze exportovat."));
    try {
        Files::writeFile(path, DrillBundle::write(drills));
    } catch (const EPlatformError &error) {
        return Result<Written>::refused(
            QStringLiteral("Cvičení se nepodařilo exportovat. %1").arg(error.message()));
    }
    written.drills = int(drills.size());
    return written;
}

} // namespace CataloguePack
