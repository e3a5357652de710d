#include "platform/Files.h"

#include "platform/Errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

namespace {

EFOpenError openError(const QFile &file)
{
    return EFOpenError(
        QStringLiteral("Cannot open file \"%1\". %2").arg(file.fileName(), file.errorString()));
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
        if (name != QLatin1String(".") && name != QLatin1String("..") && !visit(name))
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

} // namespace

namespace Files {

bool fileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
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
        return dir.filePath(name);
    QString found;
    forEachEntry(folder, [&](const QString &entry) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            return true;
        found = dir.filePath(entry);
        return false;
    });
    return found;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw openError(file);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw openError(file);
    return bytes;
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
