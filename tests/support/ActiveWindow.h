// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Shows the window and makes it the active one on any platform: offscreen, or an X server
// without a window manager, where a window that is shown gets the focus only when it asks the
// server for it.
inline bool activateWindow(QWidget &window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}
