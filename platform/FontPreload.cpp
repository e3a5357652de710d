// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FontPreload.h"

#ifdef KALIMOR_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <optional>

#include <pthread.h>
#include <sched.h>
#endif

namespace FontPreload {

#ifdef KALIMOR_FONTCONFIG

namespace {

// The processors the program may run on.
cpu_set_t g_processors;

void *readConfiguration(void *)
{
    sched_setaffinity(0, sizeof g_processors, &g_processors);
    FcInit();
    return nullptr;
}

// The thread reading the configuration, joined at the latest when the program ends.
class Reader {
public:
    Reader()
    {
        // Some kernels queue a new thread behind the one that started it, on its processor,
        // until that one sleeps: the main thread would not sleep before it needs the fonts.
        // So the thread starts on another processor, and may then run on any.
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        if (sched_getaffinity(0, sizeof g_processors, &g_processors) == 0 &&
            CPU_COUNT(&g_processors) > 1) {
            cpu_set_t others = g_processors;
            CPU_CLR(sched_getcpu(), &others);
            pthread_attr_setaffinity_np(&attributes, sizeof others, &others);
        }
        m_running = pthread_create(&m_thread, &attributes, readConfiguration, nullptr) == 0;
        pthread_attr_destroy(&attributes);
    }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;
    ~Reader() { join(); }

    void join()
    {
        if (m_running)
            pthread_join(m_thread, nullptr);
        m_running = false;
    }

private:
    pthread_t m_thread{};
    bool m_running = false;
};

std::optional<Reader> g_reader;

} // namespace

void start()
{
    if (!g_reader)
        g_reader.emplace();
}

void wait()
{
    if (g_reader)
        g_reader->join();
}

#else

void start() {}
void wait() {}

#endif

} // namespace FontPreload
