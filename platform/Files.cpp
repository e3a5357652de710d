// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include "platform/DeviceNames.h"
#include "platform/Errors.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

using Files::NotARegularFile;
using Files::TooLarge;

constexpr qint64 ReadChunk = 64 * 1024;

EFileReadError openError(const QString &path, const QString &reason)
{
    return EFileReadError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason),
                          QDir::toNativeSeparators(path), reason);
}

bool tooLarge(qint64 size, qint64 maxSize)
{
    return maxSize != Files::AnySize && size > maxSize;
}

#ifdef Q_OS_UNIX
// Whether a name read from the file system comes back to the same bytes: only then can a path
// made from it open the entry. Windows names are UTF-16, every one a text.
bool nameRoundTrips(const char *raw, const QString &name)
{
    const QByteArrayView bytes(raw);
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    return ascii || QFile::encodeName(name) == bytes;
}

// The file descriptor of a regular file opened for reading, or throws. The file is looked at
// before it is opened, so that the reason for a refusal can be told, and again after, as it may
// have been replaced in between; opening without waiting is what keeps a FIFO from blocking.
int openRegularFile(const QString &path, qint64 maxSize)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        throw openError(path, NotARegularFile);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw openError(path, qt_error_string(errno));
    QString refusal;
    if (::fstat(fd, &status) != 0)
        refusal = qt_error_string(errno);
    else if (!S_ISREG(status.st_mode))
        refusal = NotARegularFile;
    else if (tooLarge(status.st_size, maxSize))
        refusal = TooLarge;
    if (!refusal.isEmpty()) {
        ::close(fd);
        throw openError(path, refusal);
    }
    // Reading a regular file never waits anyway; the flag only served the opening.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
#endif

#ifdef Q_OS_WIN
// Why the opened handle is no regular file of at most maxSize bytes; empty when it is one.
QString handleRefusal(HANDLE handle, qint64 maxSize)
{
    // A console, a printer port or a pipe is no disk file.
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return NotARegularFile;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information))
        return qt_error_string(int(GetLastError()));
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return NotARegularFile;
    const qint64 size = qint64(information.nFileSizeHigh) << 32 | information.nFileSizeLow;
    return tooLarge(size, maxSize) ? TooLarge : QString();
}

// The C descriptor of a regular file opened for reading, or throws. A device's name is refused
// before anything is opened, as opening the console or a port could wait or reach a device; a
// folder is refused by its attributes, and the opened handle is looked at again, as the file may
// have been replaced in between.
int openRegularFile(const QString &path, qint64 maxSize)
{
    if (DeviceNames::isWindowsDevice(QFileInfo(path).fileName()))
        throw openError(path, NotARegularFile);
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw openError(path, NotARegularFile);
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw openError(path, qt_error_string(int(GetLastError())));
    const QString refusal = handleRefusal(handle, maxSize);
    if (!refusal.isEmpty()) {
        CloseHandle(handle);
        throw openError(path, refusal);
    }
    const int fd = _open_osfhandle(intptr_t(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        throw openError(path, qt_error_string(errno));
    }
    return fd;
}
#endif

// The name under which the folder keeps its entry name: Windows finds a file whatever the case of
// the name asked for, and the program names it as the coach sees it in the folder. The name as
// given where there is no such entry, or where it is no plain file name.
QString storedName(const QDir &dir, const QString &name)
{
#ifdef Q_OS_WIN
    // Characters that no Windows name holds: the search would take them as wildcards.
    static const QString notInNames = QStringLiteral("*?<>\"/\\");
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return notInNames.contains(c); }))
        return name;
    const std::wstring path = QDir::toNativeSeparators(dir.filePath(name)).toStdWString();
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileExW(path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return name;
    FindClose(search);
    return QString::fromWCharArray(found.cFileName);
#else
    Q_UNUSED(dir);
    return name;
#endif
}

// Calls visit with the name of every entry of the folder but "." and "..", in the order the file
// system gives them, until it returns false. Nothing when the folder cannot be listed.
template <typename Visit> void forEachEntry(const QString &folder, Visit visit)
{
#ifdef Q_OS_UNIX
    // Straight from the system: for a catalogue of thousands of drawings QDirIterator takes four
    // times as long, looking up details of every entry that a name alone does not need.
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent *entry = readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String("..") ||
            !nameRoundTrips(entry->d_name, name))
            continue;
        if (!visit(name))
            break;
    }
    closedir(dir);
#else
    // Every kind of entry, as a listing with all attributes accepted gives them.
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        if (!visit(entries.fileName()))
            break;
    }
#endif
}

// The entries of the folders looked up in, by their case-folded names: a name spelled in another
// case is found without listing the folder per lookup. A folder is listed again when its
// modification time has changed, or while it is so recent that a change in the same tick of the
// file system's clock would not show (a FAT clock ticks every two seconds, Linux's every few
// milliseconds).
class NameIndexes {
public:
    static NameIndexes &instance()
    {
        static NameIndexes indexes;
        return indexes;
    }

    // The entry of the folder whose name equals name whatever its case, the first listed; empty
    // when there is none.
    QString find(const QString &folder, const QString &name)
    {
        const QMutexLocker lock(&m_mutex);
        Index &index = m_indexes[folder];
        const QDateTime stamp = QFileInfo(folder).lastModified();
        if (!index.listed || stamp != index.stamp || stamp.msecsTo(index.listedAt) < racyMs(stamp))
            list(index, folder, stamp);
        return index.entries.value(name.toCaseFolded());
    }

private:
    // A clock that shows milliseconds ticks within a few of them; one that does not may tick
    // every two seconds.
    static qint64 racyMs(const QDateTime &stamp) { return stamp.time().msec() != 0 ? 20 : 2000; }

    struct Index {
        bool listed = false;
        QDateTime stamp;
        QDateTime listedAt;
        QHash<QString, QString> entries;
    };

    static void list(Index &index, const QString &folder, const QDateTime &stamp)
    {
        index.listedAt = QDateTime::currentDateTime();
        index.stamp = stamp;
        index.entries.clear();
        forEachEntry(folder, [&](const QString &entry) {
            const QString folded = entry.toCaseFolded();
            if (!index.entries.contains(folded))
                index.entries.insert(folded, entry);
            return true;
        });
        index.listed = true;
    }

    QMutex m_mutex;
    QHash<QString, Index> m_indexes;
};

} // namespace

namespace Files {

bool fileExists(const QString &path)
{
    const QFileInfo info(path);
#ifdef Q_OS_WIN
    // Such a name opens a device in any folder, which Qt does not count as a file: it is there as
    // no regular file, as a FIFO is on Linux, for the reader to refuse.
    if (DeviceNames::isWindowsDevice(info.fileName()))
        return true;
#endif
    return info.exists() && !info.isDir();
}

std::optional<Version> versionOf(const QString &path)
{
#ifdef Q_OS_WIN
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(reinterpret_cast<const wchar_t *>(path.utf16()),
                              GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    const auto join = [](DWORD high, DWORD low) { return qint64(quint64(high) << 32 | low); };
    return Version{join(data.nFileSizeHigh, data.nFileSizeLow),
                   join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime)};
#else
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return Version{qint64(status.st_size),
                   qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
#endif
}

QStringList listMatching(const QString &folder, const QString &pattern)
{
    const QRegularExpression matches(QRegularExpression::wildcardToRegularExpression(pattern),
                                     QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    forEachEntry(folder, [&](const QString &entry) {
        if (matches.match(entry).hasMatch())
            names.append(entry);
        return true;
    });
    return names;
}

QString findFile(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return QString();
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(storedName(dir, name));
    const QString entry = NameIndexes::instance().find(dir.absolutePath(), name);
    return entry.isEmpty() ? QString() : dir.filePath(entry);
}

void openForReading(QFile &file, qint64 maxSize)
{
    const QString path = file.fileName();
#if defined(Q_OS_UNIX) || defined(Q_OS_WIN)
    // Qt's resources are no files on the disk.
    if (!path.startsWith(QLatin1Char(':'))) {
        const int fd = openRegularFile(path, maxSize);
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            throw openError(path, file.errorString());
        }
        return;
    }
#endif
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw openError(path, NotARegularFile);
    if (!file.open(QIODevice::ReadOnly))
        throw openError(path, file.errorString());
    if (tooLarge(file.size(), maxSize)) {
        file.close();
        throw openError(path, TooLarge);
    }
}

QByteArray readAll(const QString &path, qint64 maxSize)
{
    QFile file(path);
    openForReading(file, maxSize);
    // A file may hold more than its size says (files of /proc say 0), or grow while it is read.
    QByteArray bytes;
    bytes.reserve(qsizetype(file.size() + ReadChunk));
    while (true) {
        const qsizetype start = bytes.size();
        bytes.resize(start + ReadChunk);
        const qint64 count = file.read(bytes.data() + start, ReadChunk);
        if (count < 0)
            throw openError(path, file.errorString());
        bytes.resize(start + qsizetype(count));
        if (tooLarge(bytes.size(), maxSize))
            throw openError(path, TooLarge);
        if (count == 0)
            return bytes;
    }
}

QString currentDir()
{
    return QDir::currentPath();
}

void setCurrentDir(const QString &path)
{
    if (!QDir::setCurrent(path)) {
        // qt_error_string reads the reason the system left for the failed call.
        const QString reason = qt_error_string();
        throw EInOutError(
            QStringLiteral("I/O error: cannot enter folder \"%1\". %2").arg(path, reason));
    }
}

} // namespace Files
