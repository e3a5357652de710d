// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DrillSaver.h"

#include "drill/DrillFile.h"
#include "drill/DrillImport.h"
#include "drill/DrillPicture.h"
#include "platform/Catalogue.h"
#include "platform/Errors.h"
#include "platform/FileChange.h"
#include "platform/Jpeg.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Renders a drill into the bytes of its three files and writes them as one change. The lists from
// files() and contents() are matched by index, so their order must agree. save collects all the
// bytes first, adds them to a FileChange and commits once; errors come back as a refused Result
// with a message.
QString failed(const QString &file, const QString &reason)
{
    return QStringLiteral("Cvičení se nepodařilo uložit, v katalogu se nic nezměnilo.\n%1: %2")
        .arg(file, reason);
}

} // namespace

DrillSaver::DrillSaver(const QString &folder)
    : m_folder(folder)
{
}

QStringList DrillSaver::files(const QString &fileName)
{
    return DrillImport::files(fileName);
}

QString DrillSaver::path(const QString &file) const
{
    return QDir(m_folder).filePath(file);
}

// One file of the three is enough, so a drill with only a picture also counts as taken.
bool DrillSaver::exists(const QString &fileName) const
{
    for (const QString &file : files(fileName)) {
        if (QFileInfo::exists(path(file)))
            return true;
    }
    return false;
}

QList<QByteArray> DrillSaver::contents(const Drill &drill)
{
    return {Jpeg::encode(DrillPicture::render(drill)), TextFile::encode(catalogueText(drill)),
            DrillFile::write(drill)};
}

Result<> DrillSaver::save(const Drill &drill) const
{
    const QStringList targets = files(drill.fileName);
    try {
        const QList<QByteArray> bytes = contents(drill);
        FileChange change(m_folder);
        for (qsizetype i = 0; i < targets.size(); ++i) {
            // The target's folder is created before the commit, as a new catalogue may lack it.
            if (!QDir().mkpath(QFileInfo(path(targets[i])).path()))
                return Result<>::refused(
                    failed(QFileInfo(targets[i]).path(), QStringLiteral("složku nelze vytvořit")));
            change.add(targets[i], bytes[i]);
        }
        // The seam is set before commit, so that reached() hears of its steps.
        change.setSeam([this](FileChange::Step step, int file) { reached(step, file); });
        change.commit();
    } catch (const EFileWriteError &error) {
        // This error knows the file that failed; the others below are reported under the first
        // target.
        return Result<>::refused(
            failed(QDir(m_folder).relativeFilePath(error.path()), error.reason()));
    } catch (const EPlatformError &error) {
        return Result<>::refused(failed(targets.first(), error.message()));
    }
    return {};
}
