// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WholeFile.h"

#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#endif

namespace {

// Enough to keep the system calls few for writers that hand over a few bytes at a time (the PDF
// writer does), small beside any page.
constexpr qsizetype BufferSize = 64 * 1024;

// --- The system's side: one small function a call, so that each has its counterpart ---------

#ifdef Q_OS_UNIX
// A new file that no other writer has (exclusive) or one written over; -1 when it cannot be made.
int createNewFile(const QString &path, bool exclusive)
{
    return ::open(QFile::encodeName(path).constData(),
                  O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC), 0666);
}

// The new file gets the permissions of the file it replaces, as an editor keeps them.
void copyPermissions(int descriptor, const QString &from)
{
    struct stat status {};
    if (::stat(QFile::encodeName(from).constData(), &status) == 0)
        ::fchmod(descriptor, status.st_mode & 07777);
}

bool writeFully(int descriptor, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t now = ::write(descriptor, data, size_t(size));
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0) {
            // A write that took nothing and named no reason is a full disk too.
            if (now == 0)
                errno = ENOSPC;
            return false;
        }
        data += now;
        size -= now;
    }
    return true;
}

bool syncFile(int descriptor)
{
    // Some file systems cannot sync at all; that promises nothing, but refuses nothing either.
    return ::fsync(descriptor) == 0 || errno == EINVAL || errno == ENOTSUP;
}

bool closeFile(int descriptor)
{
    // A network file system may tell of a failed write only here.
    return ::close(descriptor) == 0 || errno == EINTR;
}

bool renameOver(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool unlinkFile(const QString &path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

void syncDirectory(const QString &folder)
{
    const int descriptor =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

QString systemReason()
{
    return qt_error_string(errno);
}
#else
int createNewFile(const QString &path, bool exclusive)
{
    return ::_wopen(reinterpret_cast<const wchar_t *>(path.utf16()),
                    _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT |
                        (exclusive ? _O_EXCL : _O_TRUNC),
                    _S_IREAD | _S_IWRITE);
}

// The new file keeps the attributes of the file it replaces that Windows keeps with a file's
// contents: a hidden plan stays hidden. Read-only is left out, as the new file is being written.
void copyPermissions(int descriptor, const QString &from)
{
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t *>(from.utf16()));
    constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & Kept))
        return;
    FILE_BASIC_INFO information{};
    information.FileAttributes = attributes & Kept;
    SetFileInformationByHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor)),
                               FileBasicInfo, &information, sizeof information);
}

// The C library's reason for the system's error of a failed write.
int writeErrno(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    default:
        return EIO;
    }
}

// Straight through the file's handle: the C library's _write takes a write that took part of
// the data for a failure, and names a stale reason for it (Wine does so on a disk that fills up
// in the middle of a write), where the rest only has to be written again to meet the full disk.
bool writeFully(int descriptor, const char *data, qint64 size)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
    while (size > 0) {
        const DWORD chunk = DWORD(qMin<qint64>(size, 1 << 30));
        DWORD now = 0;
        if (!WriteFile(handle, data, chunk, &now, nullptr)) {
            errno = writeErrno(GetLastError());
            return false;
        }
        // A write that took nothing and named no reason is a full disk too.
        if (now == 0) {
            errno = ENOSPC;
            return false;
        }
        data += now;
        size -= now;
    }
    return true;
}

bool syncFile(int descriptor)
{
    return ::_commit(descriptor) == 0;
}

bool closeFile(int descriptor)
{
    return ::_close(descriptor) == 0;
}

bool renameOver(const QString &from, const QString &to)
{
    if (::MoveFileExW(reinterpret_cast<const wchar_t *>(from.utf16()),
                      reinterpret_cast<const wchar_t *>(to.utf16()),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = EACCES;
    return false;
}

bool unlinkFile(const QString &path)
{
    return ::_wunlink(reinterpret_cast<const wchar_t *>(path.utf16())) == 0 || errno == ENOENT;
}

void syncDirectory(const QString &) {}

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
#endif

// --- The program's side ---------------------------------------------------------------------

// Where a file is really written: a link is followed, so that the link stays and what it points
// to is replaced.
QString realTarget(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

// A name beside the target that no catalogue listing takes for a drawing or a text: it ends in
// no extension of theirs.
QString temporaryName(const QString &target, int attempt)
{
    const QFileInfo info(target);
    const quint32 tag = QRandomGenerator::global()->generate() ^ quint32(attempt);
    return info.dir().filePath(
        QStringLiteral(".%1.%2~").arg(info.fileName()).arg(tag, 8, 16, QLatin1Char('0')));
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

bool writeWhole(QIODevice &device, const char *data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const qint64 now = device.write(data + written, size - written);
        if (now <= 0)
            return false;
        written += now;
    }
    return true;
}

WholeFile::WholeFile(const QString &path, const QString &newFile)
    : m_path(path)
    , m_target(realTarget(path))
{
    if (QFileInfo(m_target).isDir()) {
        errno = EISDIR;
    } else if (!newFile.isEmpty()) {
        m_temporary = newFile;
        m_descriptor = createNewFile(m_temporary, false);
    } else {
        for (int attempt = 0; attempt < 100 && m_descriptor < 0; ++attempt) {
            m_temporary = temporaryName(m_target, attempt);
            m_descriptor = createNewFile(m_temporary, true);
            if (m_descriptor < 0 && errno != EEXIST)
                break;
        }
    }
    if (m_descriptor < 0) {
        const QString reason = systemReason();
        throw EFileWriteError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(native(m_path), reason),
            native(m_path), reason);
    }
    copyPermissions(m_descriptor, m_target);
    m_buffer.reserve(BufferSize);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

WholeFile::~WholeFile()
{
    if (m_descriptor >= 0)
        closeFile(m_descriptor);
    if (!m_done)
        unlinkFile(m_temporary);
}

qint64 WholeFile::readData(char *, qint64)
{
    return -1;
}

qint64 WholeFile::writeData(const char *data, qint64 size)
{
    if (failed())
        return -1;
    if (m_buffer.size() + size > BufferSize && !flushBuffer())
        return -1;
    if (size >= BufferSize) {
        if (!writeFully(m_descriptor, data, size)) {
            fail(systemReason());
            return -1;
        }
        return size;
    }
    m_buffer.append(data, qsizetype(size));
    return size;
}

bool WholeFile::flushBuffer()
{
    if (!m_buffer.isEmpty() && !writeFully(m_descriptor, m_buffer.constData(), m_buffer.size())) {
        fail(systemReason());
        return false;
    }
    m_buffer.clear();
    return true;
}

void WholeFile::fail(const QString &reason)
{
    if (m_reason.isEmpty())
        m_reason = reason;
    setErrorString(m_reason);
}

void WholeFile::throwWriteError()
{
    throw EFileWriteError(QStringLiteral("Cannot write \"%1\". %2").arg(native(m_path), m_reason),
                          native(m_path), m_reason);
}

// Everything on the disk and the new file closed, or throws.
void WholeFile::finishWriting()
{
    if (failed() || !flushBuffer())
        throwWriteError();
    if (!syncFile(m_descriptor))
        fail(systemReason());
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (!closeFile(descriptor))
        fail(systemReason());
    close();
    if (failed())
        throwWriteError();
}

void WholeFile::stage()
{
    finishWriting();
    m_done = true;
}

void WholeFile::commit()
{
    finishWriting();
    if (!renameOver(m_temporary, m_target)) {
        fail(systemReason());
        throwWriteError();
    }
    m_done = true;
    Files::syncFolder(QFileInfo(m_target).path());
}

namespace Files {

void writeFile(const QString &path, const QByteArray &bytes)
{
    WholeFile file(path);
    file.write(bytes);
    file.commit();
}

void syncFolder(const QString &folder)
{
    syncDirectory(folder);
}

QString replaceFile(const QString &from, const QString &to)
{
    return renameOver(from, to) ? QString() : systemReason();
}

QString removeFile(const QString &path)
{
    return unlinkFile(path) ? QString() : systemReason();
}

} // namespace Files
