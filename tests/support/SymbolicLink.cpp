// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SymbolicLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace SymbolicLink {

// Creates a symbolic link with the platform's own call and finds out whether that works at all.
// canMake() tries make() in a temporary folder and keeps the result for the rest of the process.
bool make(const QString &target, const QString &link)
{
#ifdef Q_OS_WIN
    const std::wstring from = QDir::toNativeSeparators(link).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(target).toStdWString();
    // Windows has to be told when the target is a folder. A relative target counts from the folder
    // of the link, not from the working directory.
    const bool folder = QFileInfo(QFileInfo(link).dir(), target).isDir();
    CreateSymbolicLinkW(from.c_str(), to.c_str(),
                        (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    // The link's own attributes: a link to nothing is there too.
    const DWORD attributes = GetFileAttributesW(from.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#else
    return QFile::link(target, link);
#endif
}

bool canMake()
{
    static const bool works = [] {
        // Nothing is created under the name cil: a link to nothing is enough for the probe.
        const QTemporaryDir dir;
        return dir.isValid() &&
               make(dir.filePath(QStringLiteral("cil")), dir.filePath(QStringLiteral("odkaz")));
    }();
    return works;
}

} // namespace SymbolicLink
