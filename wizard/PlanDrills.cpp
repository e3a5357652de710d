// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/PlanDrills.h"

#include "drill/DrillImport.h"
#include "platform/Catalogue.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

// Each plan opened gets a folder of its own in the plan's folder: two plans may hold different
// drills of one name, and a drawing once shown keeps its path.
QString PlanDrills::keep(const BundledDrill &drill)
{
    // The folder is made for the first drill that needs it and shared by every plan opened
    // afterwards. QTemporaryDir deletes it with its contents when this object is destroyed.
    if (!m_folder)
        m_folder = std::make_unique<QTemporaryDir>(
            QDir::temp().filePath(QStringLiteral("kalimor-plan-XXXXXX")));
    if (!m_folder->isValid())
        throw EFileWriteError(
            QStringLiteral("Cannot create file \"%1\". %2")
                .arg(QDir::toNativeSeparators(m_folder->path()), m_folder->errorString()),
            m_folder->path(), m_folder->errorString());
    // place() raises m_placings before it calls this, so the first plan placed goes into subfolder
    // "1", the next into "2".
    const QDir plan(m_folder->filePath(QString::number(m_placings)));
    const QStringList files = DrillImport::files(drill.name);
    // The order must match the names from DrillImport::files(), because one index walks both
    // lists; the first is the drawing, whose path is returned.
    const QByteArray bytes[] = {drill.drawing, drill.text, drill.description};
    for (int i = 0; i < files.size(); ++i) {
        if (bytes[i].isEmpty())
            continue;
        const QString path = plan.filePath(files[i]);
        QDir().mkpath(QFileInfo(path).path());
        Files::writeFile(path, bytes[i]);
    }
    return plan.filePath(files.first());
}

Result<PlanDrills::Drawings> PlanDrills::place(const PlanFile::Plan &plan)
{
    Drawings drawings;
    QList<Outside> outside;
    // This loop only checks and looks up. A refusal here therefore leaves the folder, m_placings
    // and m_outside as the previous plan set them.
    for (int i = 0; i < PlanFile::SectionCount; ++i) {
        const BundledDrill &drill = plan.sections[i].drill;
        if (!plan.sections[i].chosen || drill.name.isEmpty())
            continue;
        const QString problem = DrillBundle::check(drill);
        if (!problem.isEmpty())
            return Result<Drawings>::refused(problem);
        if (DrillImport::hasSame(QStringLiteral("."), drill))
            drawings[i] = Files::findFile(Catalogue::DrawingsFolder, drill.name + ".jpg");
        else
            outside.append({i, drill});
    }
    ++m_placings;
    for (const Outside &entry : outside)
        drawings[entry.section] = keep(entry.drill);
    // Set only once every drill is written: if keep() throws, m_outside still lists the previous
    // plan's drills.
    m_outside = outside;
    return drawings;
}

PlanDrills::Drawings PlanDrills::addToCatalogue(QStringList &problems)
{
    Drawings drawings;
    // The list is emptied before the first drill is added, so a second call adds nothing, not even
    // a drill that failed this time.
    for (const Outside &entry : std::exchange(m_outside, {})) {
        const Result<QString> added = DrillImport::add(QStringLiteral("."), entry.drill);
        // The drill may have been added under another name, so the path is built from the name
        // returned, not from entry.drill.name.
        if (added.ok())
            drawings[entry.section] = DrillImport::files(added.value()).first();
        else
            problems.append(added.problem());
    }
    return drawings;
}

BundledDrill PlanDrills::ofSection(const QString &drawing, const QString &name,
                                   const QStringList &description)
{
    // Compared as files, not as text, so another spelling of the blank drawing's path also
    // matches.
    if (QFileInfo(drawing) == QFileInfo(Catalogue::EmptyDrawing))
        return {};
    Result<BundledDrill> drill = DrillImport::fromDrawing(drawing);
    if (!drill.ok())
        return {};
    BundledDrill bundled = std::move(drill).value();
    // The name becomes the first line and the description follows: a name with two description
    // lines gives three lines.
    if (bundled.text.isEmpty())
        bundled.text = TextFile::encode(QStringList{name} + description);
    return bundled;
}
