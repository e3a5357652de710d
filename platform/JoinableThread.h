// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

// A thread that runs one function, started and joined as a std::thread is, for the program's
// threads that use Qt: its fonts, its files, its objects. Qt keeps what such a thread uses until
// the thread ends. A std::thread is one that Qt adopts, and on Windows Qt frees an adopted
// thread's share from a watcher thread of its own once the thread has gone: after join() has
// returned, so that when the program ends the freeing runs on while the process is taken down,
// and is cut off in the middle (under Wine a hang, or a crash in free(), as the program closed).
// Started as a QThread, the thread frees its share itself, before join() returns.
class JoinableThread {
public:
    // Starts the function at once; throws std::system_error when no thread can be started.
    explicit JoinableThread(std::function<void()> work);
    // Joins the thread, if it has not been.
    ~JoinableThread();
    JoinableThread(JoinableThread &&) noexcept;
    JoinableThread &operator=(JoinableThread &&) = delete;
    JoinableThread(const JoinableThread &) = delete;
    JoinableThread &operator=(const JoinableThread &) = delete;

    // Waits until the function has returned and the thread has ended.
    void join();

private:
    struct Run;
    std::unique_ptr<Run> m_run;
};
