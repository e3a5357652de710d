// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WaitingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace WaitingFile {

// Builds the path, has the system create the special file there, and returns the path just when
// that worked.
QString make(const QString &folder, const QString &stem, const QString &suffix)
{
#ifdef Q_OS_WIN
    Q_UNUSED(stem);
    const QString path = QDir(folder).filePath(QStringLiteral("con.") + suffix);
    // The prefix makes Windows take the path literally, so that con does not mean the console.
    // Such a path must be absolute and written with backslashes, hence the two conversions.
    const std::wstring name =
        L"\\\\?\\" + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return QString();
    CloseHandle(file);
    return path;
#else
    const QString path = QDir(folder).filePath(stem + QLatin1Char('.') + suffix);
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
#endif
}

} // namespace WaitingFile
