// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Every test case ends with this: whatever windows a test made, it must have closed and
// destroyed them.
inline bool noWindowLeaked()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        qWarning() << "leaked window:" << window->metaObject()->className() << window->objectName();
    return windows.isEmpty();
}
