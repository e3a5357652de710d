// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// On Linux, a Qt program's first use of fonts reads fontconfig's configuration, its XML files and
// caches: a third of the time until its first window is painted. The programs have a thread read
// it while the main thread makes the application and the first window's widgets:
//
//     FontPreload::start();
//     TApplication app(argc, argv);
//     ... the widgets ...
//     FontPreload::wait();
//     ... the first use of fonts ...
//
// Qt then finds the configuration read, and lists the faces from it as it always does. Where
// there is no fontconfig, both do nothing.
namespace FontPreload {

// Starts the thread, once; before the application is made. The program may end while it runs:
// the thread runs only in fontconfig, which keeps nothing that the end of the program undoes,
// and the end of the program waits for it.
void start();

// Waits until the configuration is read. Fonts used without waiting work the same, but the
// configuration is then read twice, on both threads at once.
void wait();

} // namespace FontPreload
