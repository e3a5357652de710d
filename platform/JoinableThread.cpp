// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/JoinableThread.h"

#include <QThread>

#include <condition_variable>
#include <mutex>
#include <system_error>

// The end of the function is also told through a mutex of the standard library: Qt waits for its
// threads on futexes that ThreadSanitizer cannot see, and the function's work must be seen to
// come before whatever the joining thread does next.
struct JoinableThread::Run {
    std::unique_ptr<QThread> thread;
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
};

JoinableThread::JoinableThread(std::function<void()> work)
    : m_run(std::make_unique<Run>())
{
    Run *run = m_run.get();
    // Held until start() has returned: the function cannot have ended by then, so a thread that
    // is not running has not started.
    std::unique_lock starting(run->mutex);
    run->thread.reset(QThread::create([run, work = std::move(work)] {
        {
            std::lock_guard started(run->mutex);
        }
        work();
        std::lock_guard lock(run->mutex);
        run->done = true;
        run->returned.notify_all();
    }));
    run->thread->start();
    if (!run->thread->isRunning())
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "No thread can be started");
}

JoinableThread::~JoinableThread()
{
    join();
}

JoinableThread::JoinableThread(JoinableThread &&other) noexcept = default;

void JoinableThread::join()
{
    if (!m_run)
        return;
    {
        std::unique_lock lock(m_run->mutex);
        m_run->returned.wait(lock, [this] { return m_run->done; });
    }
    m_run->thread->wait();
    m_run.reset();
}
