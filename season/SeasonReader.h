// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "season/SeasonUnit.h"

#include <QFileInfo>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>

class QThread;

// Reads the plan files of a folder and its sub-folders on threads of its own, so that the window
// showing them is there at once and fills as they come. The units arrive in batches, in no
// particular order; the window sorts them.
class SeasonReader : public QObject {
    Q_OBJECT

public:
    explicit SeasonReader(QObject *parent = nullptr);
    // Stops the reading and waits for its thread.
    ~SeasonReader() override;

    // Starts reading folder, stopping a reading under way first: its batches no longer arrive.
    void start(const QString &folder);
    void stop();
    bool running() const;

    // The plan files of the folder and its sub-folders (full paths, sorted), the hidden ones
    // left out. What only bears the name (a FIFO, a device) is there too, to be listed as
    // damaged. Links to folders are not followed, so a loop of links ends.
    static QList<QFileInfo> planFiles(const QString &folder);
    // All of it at once, on the calling thread.
    static SeasonUnits readFolder(const QString &folder);

signals:
    // How many plan files the folder has: the reading's 100 %.
    void found(int count);
    // How many files have been read so far; their units may come later.
    void progressed(int read);
    void unitsRead(const SeasonUnits &units);
    void finished();

private:
    struct Run;
    void read(const std::shared_ptr<Run> &run, const QString &folder);
    void deliver(const std::shared_ptr<Run> &run, SeasonUnits units);

    std::shared_ptr<Run> m_run;
    QThread *m_thread = nullptr;
};
