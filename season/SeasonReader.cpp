// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/SeasonReader.h"

#include "platform/JoinableThread.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The progress moves every few files, which costs the window a bar's repaint. The units go to
// the window a few times a second, as each batch has it sort, count and draw everything again:
// a season on a local disk arrives in one batch, one on a slow share fills in as it comes.
constexpr int ProgressEvery = 25;
constexpr qint64 BatchMilliseconds = 250;
constexpr int MaxThreads = 4;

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

QList<QFileInfo> SeasonReader::planFiles(const QString &folder)
{
    QList<QFileInfo> files;
    QDirIterator found(folder, {QStringLiteral("*.") + PlanFile::Suffix},
                       QDir::Files | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (found.hasNext()) {
        found.next();
        files.append(found.fileInfo());
    }
    std::sort(files.begin(), files.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.filePath() < b.filePath(); });
    return files;
}

SeasonUnits SeasonReader::readFolder(const QString &folder)
{
    const QDir root(folder);
    SeasonUnits units;
    for (const QFileInfo &file : planFiles(folder))
        units.append(readSeasonUnit(file, root.relativeFilePath(file.filePath())));
    return units;
}

void SeasonReader::start(const QString &folder)
{
    stop();
    auto run = std::make_shared<Run>();
    m_run = run;
    m_thread = QThread::create([this, run, folder] { read(run, folder); });
    m_thread->start();
}

void SeasonReader::read(const std::shared_ptr<Run> &run, const QString &folder)
{
    const QList<QFileInfo> files = planFiles(folder);
    QMetaObject::invokeMethod(this, [this, run, count = int(files.size())] {
        if (!run->cancelled)
            emit found(count);
    });
    // Parsing a plan costs more than reading its bytes: a few threads take the files in turn and
    // gather the units in one batch, sent a few times a second and at the end.
    const QDir root(folder);
    std::atomic<qsizetype> next = 0;
    std::atomic<int> done = 0;
    std::mutex gathered;
    SeasonUnits batch;
    QElapsedTimer age;
    age.start();
    const auto work = [&] {
        for (qsizetype i = next++; i < files.size() && !run->cancelled; i = next++) {
            SeasonUnit unit = readSeasonUnit(files[i], root.relativeFilePath(files[i].filePath()));
            if (const int read = ++done; read % ProgressEvery == 0)
                QMetaObject::invokeMethod(this, [this, run, read] {
                    if (!run->cancelled)
                        emit progressed(read);
                });
            const std::lock_guard lock(gathered);
            batch.append(std::move(unit));
            if (age.elapsed() >= BatchMilliseconds) {
                deliver(run, std::exchange(batch, {}));
                age.restart();
            }
        }
    };
    const int helpers = std::clamp(QThread::idealThreadCount(), 1, MaxThreads) - 1;
    std::vector<JoinableThread> threads;
    for (int i = 0; i < helpers && i + 1 < files.size(); ++i)
        threads.emplace_back(work);
    work();
    for (JoinableThread &thread : threads)
        thread.join();
    deliver(run, std::move(batch));
    QMetaObject::invokeMethod(this, [this, run] {
        if (!run->cancelled)
            emit finished();
    });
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
