// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include "platform/Errors.h"

// Writes all the bytes to the device, the rest again after a short write (a full disk takes what
// still fits and fails only on the rest). False when the device refuses some of them; its error
// string then says why.
bool writeWhole(QIODevice &device, const char *data, qint64 size);

// The one way the program writes a file: whole or not at all. What is written goes to a new file
// beside the target; commit() checks that every byte reached the disk, syncs it, and only then
// puts it in the target's place. Any failure on the way leaves an older file byte for byte as it
// was, removes the new one and throws EFileWriteError: "Cannot create file "<path>". <reason>"
// when the new file cannot be made, "Cannot write "<path>". <reason>" when it cannot be written or
// put in place.
//
// Qt's QSaveFile is not enough on its own: a file smaller than its buffer is only written inside
// commit(), and on a full disk that commit puts the empty file in the target's place and reports
// success. This writes straight to the file and checks every step.
class WholeFile : public QIODevice {
    Q_OBJECT

public:
    // Creates the new file beside the target, open for writing; throws when it cannot. A change
    // of several files names the new file itself (newFile), so that its record can name it
    // before it is made; a file of that name is then written over.
    explicit WholeFile(const QString &path, const QString &newFile = QString());
    // Without a commit, the new file is removed and the target stays as it was.
    ~WholeFile() override;
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;

    bool isSequential() const override { return true; }
    // The target, as given.
    QString fileName() const { return m_path; }
    // Whether a write has failed; errorString() says why. Nothing is written after a failure.
    bool failed() const { return !m_reason.isEmpty(); }

    // Writes what is still buffered, syncs the file and puts it in the target's place; throws
    // when any of it fails.
    void commit();
    // The same up to the sync, without replacing the target: the new file stays where it is,
    // under stagedName(), for a change of several files to put in place together.
    void stage();
    // The new file's path while it is being written or once staged.
    QString stagedName() const { return m_temporary; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool flushBuffer();
    void fail(const QString &reason);
    [[noreturn]] void throwWriteError();
    void finishWriting();

    QString m_path;
    QString m_target;
    QString m_temporary;
    int m_descriptor = -1;
    QByteArray m_buffer;
    QString m_reason;
    bool m_done = false;
};
