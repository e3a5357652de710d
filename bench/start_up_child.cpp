// SPDX-License-Identifier: GPL-3.0-or-later
// The program whose start-up bench_start_up times: the wizard started as its main() starts it,
// linked as it is (the benchmark's own libraries would lengthen its loading by a quarter of a
// millisecond), in the working directory it is started in.
//
//   bench_start_up_child STARTED   prints the milliseconds from STARTED (the steady clock's
//                                  nanoseconds in the process that started it) until the main
//                                  window is first painted, and ends

#include "FirstPaint.h"

#include "platform/Program.h"
#include "platform/Version.h"
#include "wizard/StartUp.h"

#include <memory>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    const long long started = std::stoll(argv[1]);
    // The moment is no plan file for the wizard to open.
    int programArgc = 1;
    char *programArgv[] = {argv[0], nullptr};
    const Program::Description kalimor{{}, {}, QString::fromLatin1(KalimorAppId)};
    return Program::run(programArgc, programArgv, kalimor,
                        [started](const CommandLine::Options &options) {
                            auto shown = std::make_unique<QObject>();
                            (new FirstPaint::Watch(started))->setParent(shown.get());
                            (new TStartUp(options))->setParent(shown.get());
                            return shown;
                        });
}
