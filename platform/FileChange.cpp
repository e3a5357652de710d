// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileChange.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// Replaces several files of a folder as a unit, using a small text record as the point of no
// return. commit() writes the record as prepared, writes each new file beside its target, rewrites
// the record as decided, then moves the files into place and removes the record.
// completeInterrupted() reads a leftover record and finishes or undoes the work according to its
// second line. Both sides derive the staged names from stagedName(), so they must agree on it.
const QByteArray Header = "kalimor-zmena 1";
const QByteArray Prepared = "pripravuje";
const QByteArray Decided = "rozhodnuto";
// A record names a few files; anything larger is no record of ours.
constexpr qint64 MaxRecordSize = 64 * 1024;

// The new file's name beside its target: hidden, and ending in no extension a catalogue lists.
QString stagedName(const QString &file)
{
    // "a/b.jpg" becomes "a/.b.jpg.novy~", in the target's own folder; for a bare "b.jpg" QFileInfo
    // gives the path ".", which is dropped to leave ".b.jpg.novy~".
    const QFileInfo info(file);
    const QString name = QStringLiteral(".%1.novy~").arg(info.fileName());
    return info.path() == QLatin1String(".") ? name : info.path() + QLatin1Char('/') + name;
}

// A file of the folder, never one outside it.
bool insideFolder(const QString &file)
{
    return !file.isEmpty() && QDir::isRelativePath(file) &&
           !file.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

FileChange::FileChange(const QString &folder)
    : m_folder(folder)
{
}

QString FileChange::path(const QString &file) const
{
    return QDir(m_folder).filePath(file);
}

// Touches no disk: the entries wait for commit(), which handles them in the order added, and their
// positions are the indexes the seam receives.
void FileChange::add(const QString &file, const QByteArray &bytes)
{
    m_entries.append({file, stagedName(file), bytes});
}

void FileChange::reach(Step step, int file) const
{
    if (m_seam)
        m_seam(step, file);
}

void FileChange::writeRecord(bool decided) const
{
    // Three kinds of line, each ended by a newline: header, state, then one target per file. The
    // staged names are left out because completeInterrupted() works them out again.
    QByteArray record = Header + '\n' + (decided ? Decided : Prepared) + '\n';
    for (const Entry &entry : m_entries)
        record += entry.file.toUtf8() + '\n';
    Files::writeFile(path(Record), record);
}

// The record goes last, so that an interruption in between still leaves the names of the files to
// clear.
void FileChange::removeStaged() const
{
    for (const Entry &entry : m_entries)
        Files::removeFile(path(entry.staged));
    Files::removeFile(path(Record));
}

void FileChange::commit()
{
    try {
        writeRecord(false);
        reach(Step::Recorded);
        for (int i = 0; i < m_entries.size(); ++i) {
            WholeFile file(path(m_entries[i].file), path(m_entries[i].staged));
            file.write(m_entries[i].bytes);
            file.stage();
            reach(Step::Written, i);
        }
        // Every new file is on the disk: from here on, the change is made, if need be by the
        // next program that starts.
        writeRecord(true);
    } catch (const EFileWriteError &) {
        // Only a write error is cleaned up here. Another exception, such as one thrown by the
        // seam, leaves record and staged files as a kill would.
        removeStaged();
        throw;
    }
    reach(Step::Decided);
    QSet<QString> folders;
    for (int i = 0; i < m_entries.size(); ++i) {
        const QString target = path(m_entries[i].file);
        const QString reason = Files::replaceFile(path(m_entries[i].staged), target);
        if (!reason.isEmpty())
            throw EFileWriteError(
                QStringLiteral("Cannot write \"%1\". %2").arg(native(target), reason),
                native(target), reason);
        folders.insert(QFileInfo(target).path());
        reach(Step::Replaced, i);
    }
    // The moves must be synced before the record goes, or a power cut could lose a move with no
    // record left to repeat it.
    for (const QString &folder : folders)
        Files::syncFolder(folder);
    Files::removeFile(path(Record));
    Files::syncFolder(m_folder);
    reach(Step::Finished);
}

Result<> FileChange::completeInterrupted(const QString &folder)
{
    const QDir dir(folder);
    const QString record = dir.filePath(Record);
    // exists() follows links and is false for a dangling one, so a link is asked about separately
    // and goes on to be read.
    if (!QFileInfo::exists(record) && !QFileInfo(record).isSymLink())
        return {};
    const auto problem = [&](const QString &reason) {
        return Result<>::refused(
            QStringLiteral("Nedokončenou změnu souborů podle záznamu „%1“ se nepodařilo "
                           "dokončit: %2.")
                .arg(native(record), reason));
    };
    QByteArray bytes;
    try {
        bytes = Files::readAll(record, MaxRecordSize);
    } catch (const EFileReadError &error) {
        return problem(error.reason());
    }
    QList<QByteArray> lines = bytes.split('\n');
    // The closing newline makes the last part empty, so a record cut off within a name is refused.
    // With one file the split gives four parts, and mid(2, 1) keeps just the name.
    if (lines.size() < 3 || lines[0] != Header || (lines[1] != Prepared && lines[1] != Decided) ||
        !lines.last().isEmpty())
        return problem(QStringLiteral("záznam je poškozený"));
    const bool decided = lines[1] == Decided;
    lines = lines.mid(2, lines.size() - 3);
    for (const QByteArray &line : lines) {
        const QString file = QString::fromUtf8(line);
        if (!insideFolder(file))
            return problem(QStringLiteral("záznam je poškozený"));
        const QString staged = dir.filePath(stagedName(file));
        // A decided change moves every new file still beside its target into its place; the
        // ones missing have taken their places before the interruption.
        if (!decided) {
            // Some of these files may never have been written, as the record names them all
            // beforehand; removeFile takes a missing one as success.
            Files::removeFile(staged);
        } else if (QFileInfo::exists(staged)) {
            const QString reason = Files::replaceFile(staged, dir.filePath(file));
            // The record stays, so a later call tries again and skips the files already moved.
            if (!reason.isEmpty())
                return problem(QStringLiteral("%1: %2").arg(native(file), reason));
        }
        Files::syncFolder(QFileInfo(dir.filePath(file)).path());
    }
    const QString reason = Files::removeFile(record);
    if (!reason.isEmpty())
        return problem(reason);
    Files::syncFolder(folder);
    return {};
}
