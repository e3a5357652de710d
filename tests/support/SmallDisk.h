// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A small disk of its own for the life of the object, to show what a full disk does to a
// writer. On Linux a small file system (tmpfs) is mounted on the folder given, which needs root
// (CI runs as root). On Windows a test cannot mount one: scripts/test-windows maps a small drive
// into the tests' Wine prefix and names it in DriveVariable, and the disk is a folder of its own
// on that drive, with a ballast beside it that leaves size bytes free. A test works in folder()
// and skips with skipReason() when there is no disk.
class SmallDisk {
public:
    SmallDisk(const QString &folder, qint64 size);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    static const char *skipReason();
    // Where the test writes: the folder given on Linux, a folder on the small drive on Windows.
    QString folder() const { return m_folder; }

    // Fills the disk with one file, Filler, so that no more than left bytes stay free; true
    // when it could. empty() removes the file again.
    bool fill(qint64 left = 0);
    void empty();
    qint64 freeBytes() const;
    // Makes the mounted file system read-only from now on; Windows has no counterpart (false).
    bool makeReadOnly();

    // The file fill() makes, in the folder.
    static inline const QString Filler = QStringLiteral("zaplneno");
    // The Windows path of the small drive (such as K:\), set by scripts/test-windows.
    static inline const char *const DriveVariable = "KALIMOR_SMALL_DRIVE";

private:
    QString m_folder;
    bool m_mounted = false;
    // Windows: the folder of its own on the small drive, removed with everything in it.
    std::unique_ptr<QTemporaryDir> m_own;
};
