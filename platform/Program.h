// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/CommandLine.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

// The start of each of the suite's programs, the same steps for all of them:
//
//     int main(int argc, char *argv[])
//     {
//         return Program::run(argc, argv, {description, file, desktopEntry},
//                             [](const CommandLine::Options &options) {
//                                 return std::make_unique<MainWindow>(options);
//                             });
//     }
namespace Program {

struct Description {
    // The first line of --help.
    QString summary;
    // The file that the command line may name.
    CommandLine::FileArgument file;
    // The menu entry the program's windows belong to, which docks and Wayland know it by.
    QString desktopEntry;
};

// What the program puts up once it has started; kept while its event loop runs.
using Windows = std::function<std::unique_ptr<QObject>(const CommandLine::Options &options)>;

// Answers --help and --version without a window system; otherwise makes the application while
// the font configuration is read (FontPreload: the windows wait for it before they first use
// fonts), reads its command line, speaks Czech in Qt's own dialogs too, works in the coach's folder when
// installed, and completes (or takes back) a change of files that a kill or a power cut left
// half done, before any catalogue is read. Then the program's windows, and the event loop,
// whose exit code it returns.
int run(int argc, char *argv[], const Description &program, const Windows &windows);

// Gives every window of the program, its boxes and dialogs included, the program's icon (its
// files :/<program>-N.png).
void setIcon(QStringView program);

} // namespace Program
