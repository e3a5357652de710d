// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FontPreload.h"

#ifdef KALIMOR_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <thread>

#include <pthread.h>
#include <sched.h>
#endif

namespace FontPreload {

#ifdef KALIMOR_FONTCONFIG

namespace {

// Joined at the latest when the program ends.
std::jthread &reader()
{
    static std::jthread thread;
    return thread;
}

// The processors the program runs on.
cpu_set_t g_processors;

// Some systems queue a new thread on the processor of the thread that started it, behind that
// one, until it sleeps (seen on virtual machines, for up to 3 ms): the main thread does not
// sleep before it needs the fonts. So the reader is moved off the main thread's processor; once
// it runs, it may run on any.
void keepOffThisProcessor(std::jthread &thread)
{
    cpu_set_t others = g_processors;
    const int here = sched_getcpu();
    if (here < 0 || !CPU_ISSET(here, &others) || CPU_COUNT(&others) < 2)
        return;
    CPU_CLR(here, &others);
    pthread_setaffinity_np(thread.native_handle(), sizeof others, &others);
}

void readConfiguration()
{
    sched_setaffinity(0, sizeof g_processors, &g_processors);
    FcInit();
}

} // namespace

void start()
{
    if (reader().joinable())
        return;
    if (sched_getaffinity(0, sizeof g_processors, &g_processors) != 0)
        CPU_ZERO(&g_processors);
    reader() = std::jthread(readConfiguration);
    keepOffThisProcessor(reader());
}

void wait()
{
    if (reader().joinable())
        reader().join();
}

#else

void start() {}
void wait() {}

#endif

} // namespace FontPreload
