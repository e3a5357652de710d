// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/SeasonReader.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QThread>

namespace {

// A batch goes to the window when it is this big or this old, whichever comes first: few enough
// to keep the window's work small, often enough for the progress to move.
constexpr qsizetype BatchSize = 64;
constexpr qint64 BatchMilliseconds = 50;

} // namespace

// What one reading shares with its thread: cancelled from the window, read by the thread.
struct SeasonReader::Run {
    std::atomic_bool cancelled = false;
};

SeasonReader::SeasonReader(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<SeasonUnits>();
}

SeasonReader::~SeasonReader()
{
    stop();
}

QStringList SeasonReader::planFiles(const QString &folder)
{
    QStringList paths;
    QDirIterator files(folder, {QStringLiteral("*.") + PlanFile::Suffix},
                       QDir::Files | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        paths.append(files.next());
    paths.sort();
    return paths;
}

SeasonUnits SeasonReader::readFolder(const QString &folder)
{
    const QDir root(folder);
    SeasonUnits units;
    for (const QString &path : planFiles(folder))
        units.append(readSeasonUnit(path, root.relativeFilePath(path)));
    return units;
}

void SeasonReader::start(const QString &folder)
{
    stop();
    auto run = std::make_shared<Run>();
    m_run = run;
    m_thread = QThread::create([this, run, folder] {
        const QStringList paths = planFiles(folder);
        QMetaObject::invokeMethod(this, [this, run, count = int(paths.size())] {
            if (!run->cancelled)
                emit found(count);
        });
        const QDir root(folder);
        SeasonUnits batch;
        QElapsedTimer age;
        age.start();
        for (const QString &path : paths) {
            if (run->cancelled)
                return;
            batch.append(readSeasonUnit(path, root.relativeFilePath(path)));
            if (batch.size() >= BatchSize || age.elapsed() >= BatchMilliseconds) {
                deliver(run, std::exchange(batch, {}));
                age.restart();
            }
        }
        deliver(run, std::move(batch));
        QMetaObject::invokeMethod(this, [this, run] {
            if (!run->cancelled)
                emit finished();
        });
    });
    m_thread->start();
}

void SeasonReader::deliver(const std::shared_ptr<Run> &run, SeasonUnits units)
{
    if (units.isEmpty())
        return;
    QMetaObject::invokeMethod(this, [this, run, units = std::move(units)] {
        if (!run->cancelled)
            emit unitsRead(units);
    });
}

void SeasonReader::stop()
{
    if (m_run)
        m_run->cancelled = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    m_run.reset();
}

bool SeasonReader::running() const
{
    return m_thread && !m_thread->isFinished();
}
