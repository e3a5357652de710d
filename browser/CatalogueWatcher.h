// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Follows the catalogue's folders in the working directory (the drawings, the texts, the
// descriptions) while the program runs, and says when they have changed: drills added,
// changed, renamed or removed. Where the system cannot watch a folder, it says so each time the
// program becomes the active application, so the catalogue is looked at again then.
class CatalogueWatcher : public QObject {
    Q_OBJECT

public:
    explicit CatalogueWatcher(QObject *parent = nullptr);

    // Watches a drawing that does not decode yet (still being written), to look again when it
    // changes.
    void watchDrawing(const QString &path);
    // The drawings' folder it follows, as a full path taken when it was made.
    QString drawingsFolder() const { return m_folders.at(1); }
    // Whether every folder is watched by the system.
    bool isWatching() const { return m_watching; }

signals:
    // A moment after the last of a burst of changes, once for the burst.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchFolders();

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QStringList m_folders;
    bool m_watching = false;
};

// Whether the file name is one that is not a drill yet: a hidden or backup name ("." or "~" at
// its start), or the temporary name of a common editor or sync service (*.tmp, *.part,
// *.crdownload, *.swp, .~lock.*, .syncthing.*, ~$*).
bool isTemporaryName(const QString &name);

// The catalogue's drawings as the folder holds them now, sorted as the catalogue is: those of
// previous that are still there, and new ones unless their names are temporary or they do not
// decode yet (a drawing half written by a sync; the watcher is told to look at it again). With a
// watcher, its folder is looked at, wherever the working directory is meanwhile.
QStringList rescanDrawings(const QStringList &previous, CatalogueWatcher *watcher = nullptr);

// The catalogue's drawings as the folder holds them now, temporary names left out, sorted.
QStringList scanDrawings();

// Sorts drawing names as the catalogue lists them: ascending, ignoring case, in the user's
// language.
void sortDrawings(QStringList &drawings);
