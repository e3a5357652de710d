// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the start-up benchmark: the smallest Qt Widgets program, a window with one
// line of text. bench_hello_world STARTED prints the milliseconds from STARTED (the steady
// clock's nanoseconds in the process that started it) until its window is first painted.

#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>

#include <string>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const FirstPaint::Watch watch(std::stoll(argv[1]));
    QLabel window(QStringLiteral("Ahoj, světe!"));
    window.show();
    return app.exec();
}
