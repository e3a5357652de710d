// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CoachFolder.h"

#include "platform/Reporter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

namespace {

const QString FolderName = QStringLiteral("Kalimor");

// The relative paths of every file under the folder, sub-folders included, in sorted order.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext())
        files.append(root.relativeFilePath(it.next()));
    files.sort();
    return files;
}

QString addedListPath(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(CoachFolder::AddedList));
}

// The list of files once added; empty when there is none yet. Lines starting with # are notes.
QSet<QString> readAddedList(const QString &folder)
{
    QSet<QString> added;
    QFile file(addedListPath(folder));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return added;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            added.insert(line);
    }
    return added;
}

// Writes the list; an empty string, or the reason it could not be written.
QString writeAddedList(const QString &folder, const QSet<QString> &added)
{
    QStringList lines(added.begin(), added.end());
    lines.sort();
    QSaveFile file(addedListPath(folder));
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        file.write("# Soubory, které Kalimor do této složky už jednou přidal. Smazané znovu "
                   "nepřidá.\n");
        file.write(lines.join(QLatin1Char('\n')).toUtf8());
        file.write("\n");
        if (file.commit())
            return QString();
    }
    return QStringLiteral("Soubor „%1“ nelze uložit: %2")
        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
}

// Copies one shipped file into the folder; an empty string, or the reason it failed.
QString copyShipped(const QString &source, const QString &target)
{
    if (!QDir().mkpath(QFileInfo(target).path()))
        return QStringLiteral("Složku „%1“ nelze vytvořit.")
            .arg(QDir::toNativeSeparators(QFileInfo(target).path()));
    QFile file(source);
    if (!file.copy(target))
        return QStringLiteral("Soubor „%1“ nelze zkopírovat do „%2“: %3")
            .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target),
                 file.errorString());
    // The copy is the coach's to change, whatever the installed file's permissions.
    QFile::setPermissions(target,
                          QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    return QString();
}

// The documents folder the desktop's user directories name; empty when they name none. Qt reads
// the same user-dirs.dirs as xdg-user-dir, but answers ~/Documents when it finds no entry, and
// that one counts only when it exists.
QString desktopDocuments()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents) == QDir(QDir::home().filePath(QStringLiteral("Documents"))) ? QString()
                                                                                       : documents;
}

} // namespace

namespace CoachFolder {

QString location(const QString &home, const QString &documents)
{
    const QDir homeDir(home);
    if (!documents.isEmpty() && QDir(documents) != homeDir)
        return QDir(documents).filePath(FolderName);
    if (QFileInfo(homeDir.filePath(QStringLiteral("Documents"))).isDir())
        return homeDir.filePath(QStringLiteral("Documents/") + FolderName);
    return homeDir.filePath(FolderName);
}

QSet<QString> addedFiles(const QString &folder)
{
    return readAddedList(folder);
}

Prepared prepare(const QString &shippedDir, const QString &folder)
{
    if (!QDir().mkpath(folder))
        return {shippedDir, QStringLiteral("Složku nelze vytvořit.")};
    if (!QFileInfo(folder).isWritable())
        return {shippedDir, QStringLiteral("Do složky nelze zapisovat.")};

    QSet<QString> added = readAddedList(folder);
    bool changed = !QFileInfo::exists(addedListPath(folder));
    for (const QString &file : filesUnder(shippedDir)) {
        if (added.contains(file) || file == QLatin1String(AddedList))
            continue;
        const QString target = QDir(folder).filePath(file);
        // A file of that name is the coach's, whether it came from an earlier version or not.
        if (!QFileInfo::exists(target)) {
            const QString reason = copyShipped(QDir(shippedDir).filePath(file), target);
            if (!reason.isEmpty())
                return {shippedDir, reason};
        }
        added.insert(file);
        changed = true;
    }
    if (changed) {
        const QString reason = writeAddedList(folder, added);
        if (!reason.isEmpty())
            return {shippedDir, reason};
    }
    return {folder, QString()};
}

QString problemText(const QString &folder, const QString &reason)
{
    return QStringLiteral("Vaši složku „%1“ se nepodařilo připravit. %2\n\n"
                          "Kalimor se proto spouští se svými nainstalovanými daty: vlastní "
                          "cvičení do nich přidat nelze a plán uložte do složky, do které "
                          "smíte zapisovat.")
        .arg(QDir::toNativeSeparators(folder), reason);
}

QString enter(const QString &shippedDir)
{
    const QString folder = location(QDir::homePath(), desktopDocuments());
    const Prepared prepared = prepare(shippedDir, folder);
    if (!prepared.problem.isEmpty())
        Reporter::showMessage(problemText(folder, prepared.problem));
    QDir::setCurrent(prepared.workingDir);
    return QDir::currentPath();
}

} // namespace CoachFolder
