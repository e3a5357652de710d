// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/CatalogueWatcher.h"

#include "platform/Catalogue.h"
#include "platform/Files.h"
#include "platform/Jpeg.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <exception>

namespace {

// Long enough for a copy of several files to settle, short enough to feel immediate.
constexpr int SettleMs = 150;
// No drawing comes near this; a bigger file is no drill.
constexpr qint64 MaxDrawingSize = 64 * 1024 * 1024;

// Tries the drawing at a tiny size, as only success matters and the picture is thrown away. An
// exception counts as a drawing that does not decode.
bool decodes(const QString &path)
{
    try {
        return !Jpeg::decodeReduced(Files::readAll(path, MaxDrawingSize), QSize(8, 8)).isNull();
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

CatalogueWatcher::CatalogueWatcher(QObject *parent)
    : QObject(parent)
{
    // Full paths, so a later change of the working directory does not move the watcher. The order
    // matters: drawingsFolder() takes the second entry.
    const QDir here = QDir::current();
    // The working directory itself tells when a folder of the catalogue appears.
    m_folders = {here.absolutePath(), here.absoluteFilePath(Catalogue::DrawingsFolder),
                 here.absoluteFilePath(Catalogue::TextsFolder),
                 here.absoluteFilePath(Catalogue::DescriptionsFolder)};
    // Each start() begins the wait anew, so changes at 0, 100 and 200 ms give one changed() at
    // about 350 ms.
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &CatalogueWatcher::changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        // Takes up a folder that has just appeared, or one removed and made again, which the
        // system watcher had let go.
        watchFolders();
        m_settle.start();
    });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString &path) {
        // One change is enough to look again. If the drawing still does not decode,
        // rescanDrawings() has it watched anew.
        m_watcher.removePath(path);
        m_settle.start();
    });
    watchFolders();
    // Activation is an event of the application object, so the filter sits there. It sees the
    // whole program's events and must let them pass on.
    qApp->installEventFilter(this);
}

void CatalogueWatcher::watchDrawing(const QString &path)
{
    m_watcher.addPath(QDir::current().absoluteFilePath(path));
}

bool CatalogueWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // Goes through the timer too, so that an activation amid a burst of changes still gives one
    // signal.
    if (watched == qApp && event->type() == QEvent::ApplicationActivate && !m_watching)
        m_settle.start();
    return QObject::eventFilter(watched, event);
}

void CatalogueWatcher::watchFolders()
{
    // Folders already watched are skipped, since adding one again returns false and would pass for
    // a failure.
    const QStringList watched = m_watcher.directories();
    // Worked out afresh on each call: one existing folder that cannot be added makes it false,
    // while a missing folder does not.
    m_watching = true;
    for (const QString &folder : std::as_const(m_folders)) {
        if (watched.contains(folder))
            continue;
        // A folder that does not exist yet is noticed through the working directory.
        if (QFileInfo(folder).isDir() && !m_watcher.addPath(folder))
            m_watching = false;
    }
}

bool isTemporaryName(const QString &name)
{
    static const QRegularExpression temporary(QStringLiteral("^[.~]|\\.(tmp|part|crdownload|swp)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // .~lock.*, .syncthing.* and ~$* begin with "." or "~" too.
    return temporary.match(name).hasMatch();
}

void sortDrawings(QStringList &drawings)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so names the collator holds equal keep the order they came in.
    std::stable_sort(drawings.begin(), drawings.end(), collator);
}

QStringList scanDrawings()
{
    QStringList drawings = Files::listMatching(Catalogue::DrawingsFolder, QStringLiteral("*.JPG"));
    drawings.removeIf(isTemporaryName);
    sortDrawings(drawings);
    return drawings;
}

QStringList rescanDrawings(const QStringList &previous, CatalogueWatcher *watcher)
{
    // Known names are taken without decoding, so a rescan costs only as much as there are new
    // files, and a known drawing does not drop out of the list while it is being rewritten.
    const QSet<QString> known(previous.cbegin(), previous.cend());
    const QString folder = watcher ? watcher->drawingsFolder() : Catalogue::DrawingsFolder;
    QStringList drawings;
    for (const QString &name : Files::listMatching(folder, QStringLiteral("*.JPG"))) {
        if (known.contains(name)) {
            drawings.append(name);
            continue;
        }
        // Not watched either: renaming it to its final name changes the folder, which brings
        // another rescan.
        if (isTemporaryName(name))
            continue;
        const QString path = folder + u'/' + name;
        // More data written into a file need not count as a change of its folder, so a drawing
        // that does not decode yet is watched by itself.
        if (decodes(path))
            drawings.append(name);
        else if (watcher)
            watcher->watchDrawing(path);
    }
    sortDrawings(drawings);
    return drawings;
}
