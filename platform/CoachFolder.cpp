// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CoachFolder.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Reporter.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Whether enter fell back on the installed data.
bool g_inShippedData = false;

} // namespace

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
Result<QSet<QString>> readAddedList(const QString &folder)
{
    const QString path = addedListPath(folder);
    QSet<QString> added;
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return added;
    QByteArray bytes;
    try {
        bytes = Files::readAll(path, TextFile::MaxFileSize);
    } catch (const EFileReadError &error) {
        return Result<QSet<QString>>::refused(
            QStringLiteral("Soubor „%1“ nelze přečíst: %2.").arg(error.path(), error.reason()));
    }
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            added.insert(line);
    }
    return added;
}

Result<> writeAddedList(const QString &folder, const QSet<QString> &added)
{
    QStringList lines(added.begin(), added.end());
    lines.sort();
    const QByteArray bytes = "# Soubory, které Kalimor do této složky už jednou přidal. Smazané "
                             "znovu nepřidá.\n" +
                             lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    try {
        Files::writeFile(addedListPath(folder), bytes);
    } catch (const EFileWriteError &error) {
        return Result<>::refused(
            QStringLiteral("Soubor „%1“ nelze uložit: %2.").arg(error.path(), error.reason()));
    }
    return {};
}

// Copies one shipped file into the folder, whole or not at all.
Result<> copyShipped(const QString &source, const QString &target)
{
    if (!QDir().mkpath(QFileInfo(target).path()))
        return Result<>::refused(QStringLiteral("Složku „%1“ nelze vytvořit.")
                                     .arg(QDir::toNativeSeparators(QFileInfo(target).path())));
    try {
        Files::writeFile(target, Files::readAll(source));
    } catch (const EFileReadError &error) {
        return Result<>::refused(
            QStringLiteral("Soubor „%1“ nelze přečíst: %2.").arg(error.path(), error.reason()));
    } catch (const EFileWriteError &error) {
        return Result<>::refused(
            QStringLiteral("Soubor „%1“ nelze zkopírovat do „%2“: %3.")
                .arg(QDir::toNativeSeparators(source), error.path(), error.reason()));
    }
    return {};
}

// The documents folder the desktop's user directories name; empty when they name none. Qt reads
// the same user-dirs.dirs as xdg-user-dir, but answers ~/Documents when it finds no entry, and
// that one counts only when it exists. Windows always names the user's Documents.
QString desktopDocuments()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#ifdef Q_OS_WIN
    return documents;
#endif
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
    Result<QSet<QString>> list = readAddedList(folder);
    return list.ok() ? std::move(list).value() : QSet<QString>();
}

Result<QString> prepare(const QString &shippedDir, const QString &folder)
{
    if (!QDir().mkpath(folder))
        return Result<QString>::refused(QStringLiteral("Složku nelze vytvořit."));
    if (!QFileInfo(folder).isWritable())
        return Result<QString>::refused(QStringLiteral("Do složky nelze zapisovat."));

    Result<QSet<QString>> list = readAddedList(folder);
    if (!list.ok())
        return Result<QString>::refused(list.problem());
    QSet<QString> added = std::move(list).value();
    bool changed = !QFileInfo::exists(addedListPath(folder));
    for (const QString &file : filesUnder(shippedDir)) {
        if (added.contains(file) || file == QLatin1String(AddedList))
            continue;
        const QString target = QDir(folder).filePath(file);
        // A file of that name is the coach's, whether it came from an earlier version or not.
        if (!QFileInfo::exists(target)) {
            const Result<> copied = copyShipped(QDir(shippedDir).filePath(file), target);
            if (!copied.ok())
                return Result<QString>::refused(copied.problem());
        }
        added.insert(file);
        changed = true;
    }
    if (changed) {
        const Result<> written = writeAddedList(folder, added);
        if (!written.ok())
            return Result<QString>::refused(written.problem());
    }
    return folder;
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
    // The starting script names the data relative to itself ("/usr/bin/../share/kalimor"); the
    // coach reads the plain path in messages.
    const QString shipped = QDir::cleanPath(QDir(shippedDir).absolutePath());
    const QString folder = location(QDir::homePath(), desktopDocuments());
    const Result<QString> prepared = prepare(shipped, folder);
    if (!prepared.ok())
        Reporter::showMessage(problemText(folder, prepared.problem()));
    g_inShippedData = !prepared.ok();
    QDir::setCurrent(prepared.ok() ? prepared.value() : shipped);
    return QDir::currentPath();
}

QString saveFolder()
{
    return g_inShippedData ? QDir::homePath() : QDir::currentPath();
}

} // namespace CoachFolder
