// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/Parallel.h"

#include "platform/JoinableThread.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

// Splits the range into shares, one thread each, and joins them before returning because they hold
// work by reference.
void inParallel(std::size_t count, std::size_t minimum,
                const std::function<void(std::size_t begin, std::size_t end)> &work)
{
    // Asking for the processors reads the system's files: not where there is no need to.
    const std::size_t threads =
        count < minimum ? 1 : std::min(8u, std::thread::hardware_concurrency());
    // Also catches 0, which hardware_concurrency may return, before the division below.
    if (threads < 2) {
        work(0, count);
        return;
    }
    // Rounded up to leave no remainder: 10 over 4 threads gives 3, 3, 3 and 1.
    const std::size_t share = (count + threads - 1) / threads;
    std::vector<JoinableThread> workers;
    std::size_t done = 0;
    try {
        for (; done < count; done += share) {
            const std::size_t end = std::min(count, done + share);
            workers.emplace_back([&work, begin = done, end] { work(begin, end); });
        }
    } catch (const std::system_error &) {
        // done has not moved past the share whose thread failed to start, so this covers all that
        // is left.
        work(done, count);
    }
    for (JoinableThread &worker : workers)
        worker.join();
}
