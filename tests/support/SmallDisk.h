// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A small file system of its own (tmpfs) mounted on a folder for the life of the object, to show
// what a full disk does to a writer. Mounting needs root (CI runs as root); a test skips with
// skipReason() when it is not mounted.
class SmallDisk {
public:
    SmallDisk(const QString &folder, qint64 size);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    static const char *skipReason() { return "this process may not mount a file system"; }

    // Fills the disk with one file, Filler, so that no more than left bytes stay free; true
    // when it could. empty() removes the file again.
    bool fill(qint64 left = 0);
    void empty();
    qint64 freeBytes() const;
    // Makes the mounted file system read-only from now on.
    bool makeReadOnly();

    // The file fill() makes, in the folder.
    static inline const QString Filler = QStringLiteral("zaplneno");

private:
    QString m_folder;
    bool m_mounted = false;
};
