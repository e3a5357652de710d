#include "platform/Files.h"

#include "platform/Errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Every kind of entry, as a listing with all attributes accepted gives them.
constexpr QDir::Filters AllEntries =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

EFOpenError openError(const QFile &file)
{
    return EFOpenError(
        QStringLiteral("Cannot open file \"%1\". %2").arg(file.fileName(), file.errorString()));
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
    // Without QDir::CaseSensitive in the filters, name filters match whatever the case.
    // QDir::entryList builds a list of file information first and takes half as long again
    // for a catalogue of thousands of drawings.
    QDirIterator entries(folder, {pattern}, AllEntries);
    QStringList names;
    while (entries.hasNext()) {
        entries.next();
        names.append(entries.fileName());
    }
    return names;
}

QString findFile(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return QString();
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(AllEntries, QDir::Unsorted);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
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
