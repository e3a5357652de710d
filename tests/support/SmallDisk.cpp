// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

SmallDisk::SmallDisk(const QString &folder, qint64 size)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(size);
    m_mounted = mount("kalimor-test", QFile::encodeName(folder).constData(), "tmpfs", 0,
                      options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

qint64 SmallDisk::freeBytes() const
{
    struct statvfs status {};
    if (statvfs(QFile::encodeName(m_folder).constData(), &status) != 0)
        return -1;
    return qint64(status.f_bavail) * qint64(status.f_frsize);
}

bool SmallDisk::fill(qint64 left)
{
    const QByteArray path = QFile::encodeName(QDir(m_folder).filePath(Filler));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'z');
    qint64 toWrite = freeBytes() - left;
    // Page by page, then byte by byte for what is left of the last page.
    while (toWrite > 0) {
        const qint64 now = qMin<qint64>(toWrite, block.size());
        const ssize_t written = ::write(fd, block.constData(), size_t(now));
        if (written <= 0)
            break;
        toWrite -= written;
    }
    ::close(fd);
    return freeBytes() <= left;
}

void SmallDisk::empty()
{
    QFile::remove(QDir(m_folder).filePath(Filler));
}

bool SmallDisk::makeReadOnly()
{
    return mount("kalimor-test", QFile::encodeName(m_folder).constData(), "tmpfs",
                 MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

#else
// Windows lets no test mount a small file system: the disk is never mounted, and the tests that
// need it skip, saying so.
SmallDisk::SmallDisk(const QString &folder, qint64)
    : m_folder(folder)
{
}

SmallDisk::~SmallDisk() = default;

qint64 SmallDisk::freeBytes() const
{
    return -1;
}

bool SmallDisk::fill(qint64)
{
    return false;
}

void SmallDisk::empty()
{
    QFile::remove(QDir(m_folder).filePath(Filler));
}

bool SmallDisk::makeReadOnly()
{
    return false;
}
#endif
