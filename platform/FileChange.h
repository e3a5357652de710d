// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// A change of several files of one folder that is made as one: after a failure, a kill or a power
// cut at any moment, the folder holds all the old files or all the new ones (of files that were
// not there, none or all), once completeInterrupted() has run.
//
// The new files are written beside their targets and synced, each under a name the record
// gives it. The record (Record, in the folder) names them first as being prepared; once all are
// on the disk it is written again as decided, the files take their targets' places, and the record
// is removed. A program that starts completes a decided change, or removes a prepared one's
// files, before it reads the folder.
class FileChange {
public:
    // The places a change passes, in order; the tests stop it at each.
    enum class Step {
        Recorded, // the record names the new files; nothing else is written yet
        Written,  // one more new file is on the disk beside its target
        Decided,  // the record says that the change is to be made
        Replaced, // one more new file has taken its target's place
        Finished, // the record is gone
    };
    // Called at each step with the index of the file it concerns (0 for the others).
    using Seam = std::function<void(Step step, int file)>;

    // The record of a change in progress, in the folder.
    static inline const QString Record = QStringLiteral(".kalimor-zmena");

    explicit FileChange(const QString &folder);

    // One more file of the change: its path relative to the folder, and its new bytes.
    void add(const QString &file, const QByteArray &bytes);
    void setSeam(Seam seam) { m_seam = std::move(seam); }

    // Makes the change. A failure before it is decided leaves every file as it was and throws
    // EFileWriteError naming the file; a failure while the files take their places leaves the
    // decided record for the next start, and throws the same.
    void commit();

    // Completes a change that a kill or a power cut interrupted in the folder, or takes back one
    // that was never decided. What stands in the way, in Czech.
    static Result<> completeInterrupted(const QString &folder);

private:
    struct Entry {
        QString file;
        QString staged;
        QByteArray bytes;
    };

    QString path(const QString &file) const;
    void writeRecord(bool decided) const;
    void removeStaged() const;
    void reach(Step step, int file = 0) const;

    QString m_folder;
    QList<Entry> m_entries;
    Seam m_seam;
};
