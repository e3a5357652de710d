// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>

#include <functional>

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
#include <windows.h>

namespace {

// Appends to the file until no more than left bytes of its drive stay free; true when it could.
bool fillUpTo(const QString &path, qint64 left, const std::function<qint64()> &freeBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'z');
    qint64 toWrite = freeBytes() - left;
    // Page by page, then byte by byte for what is left of the last page.
    while (toWrite > 0) {
        const qint64 written = file.write(block.constData(), qMin<qint64>(toWrite, block.size()));
        if (written <= 0)
            break;
        toWrite -= written;
    }
    file.close();
    return freeBytes() <= left;
}

} // namespace

SmallDisk::SmallDisk(const QString &folder, qint64 size)
    : m_folder(folder)
{
    const QString drive = qEnvironmentVariable(DriveVariable);
    if (drive.isEmpty())
        return;
    m_own = std::make_unique<QTemporaryDir>(QDir(drive).filePath(QStringLiteral("disk-XXXXXX")));
    if (!m_own->isValid() || !QDir(m_own->path()).mkdir(QStringLiteral("disk")))
        return;
    m_folder = m_own->filePath(QStringLiteral("disk"));
    // The drive is as large as the largest disk a test asks for: beside the folder, a ballast
    // takes what this disk has beyond its size. A drive with less room is not the disk the test
    // means (a filler left over, or a drive mapped too small).
    m_mounted = freeBytes() >= size && fillUpTo(m_own->filePath(QStringLiteral("ballast")), size,
                                                [this] { return freeBytes(); });
}

SmallDisk::~SmallDisk() = default;

qint64 SmallDisk::freeBytes() const
{
    ULARGE_INTEGER available{};
    const std::wstring path = QDir::toNativeSeparators(m_folder).toStdWString();
    if (!GetDiskFreeSpaceExW(path.c_str(), &available, nullptr, nullptr))
        return -1;
    return qint64(available.QuadPart);
}

bool SmallDisk::fill(qint64 left)
{
    return fillUpTo(QDir(m_folder).filePath(Filler), left, [this] { return freeBytes(); });
}

void SmallDisk::empty()
{
    QFile::remove(QDir(m_folder).filePath(Filler));
}

// Windows has no read-only remount that a test could ask for, and a folder's read-only
// attribute does not stop writes into it.
bool SmallDisk::makeReadOnly()
{
    return false;
}
#endif

const char *SmallDisk::skipReason()
{
#ifdef Q_OS_WIN
    return "no small drive is named in KALIMOR_SMALL_DRIVE (scripts/test-windows maps one), or "
           "it has less room than the test needs";
#else
    return "this process may not mount a file system";
#endif
}
