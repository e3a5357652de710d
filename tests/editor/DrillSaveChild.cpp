// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the drill "Druhé" as moje into the folder, and stops at one step of the save as a kill
// would: drill_save_child FOLDER STEP exit|hold. With exit it ends there at once, leaving every
// file as it is; with hold it says "held" and waits for the test to kill it.

#include "editor/DrillSaver.h"

#include "SaveSteps.h"

#include <QApplication>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

class StoppingSaver : public DrillSaver {
public:
    StoppingSaver(const QString &folder, int stop, bool hold)
        : DrillSaver(folder)
        , m_stop(stop)
        , m_hold(hold)
    {
    }

protected:
    void reached(FileChange::Step step, int file) const override
    {
        if (ordinal(step, file) != m_stop)
            return;
        if (!m_hold)
            _exit(3);
        std::puts("held");
        std::fflush(stdout);
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }

private:
    int m_stop;
    bool m_hold;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 4)
        return 2;
    Drill drill = Drill::blank();
    drill.fileName = QStringLiteral("moje");
    drill.text = {QStringLiteral("Druhé"), QStringLiteral("Odstavec.")};
    const StoppingSaver saver(QString::fromLocal8Bit(argv[1]), std::atoi(argv[2]),
                              qstrcmp(argv[3], "hold") == 0);
    return saver.save(drill).ok() ? 0 : 1;
}
