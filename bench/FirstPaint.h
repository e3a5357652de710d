// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the start-up benchmark and its Qt hello-world share: the moment a window is first on the
// screen, measured from the moment its process was started.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <string>

namespace FirstPaint {

// The steady clock is the system's monotonic one, the same in every process.
inline long long now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Once the first window of the application has painted itself and its picture has gone to the
// window system, prints the milliseconds since started (a value of now() in another process,
// given on its command line) and ends the event loop. Made before any window is shown.
class Watch : public QObject {
public:
    explicit Watch(long long started)
        : m_started(started)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *widget = qobject_cast<const QWidget *>(watched);
        if (event->type() == QEvent::Paint && !m_seen && widget && widget->isWindow()) {
            m_seen = true;
            // The paint event's children and the flush to the window come before the timer.
            QTimer::singleShot(0, this, [this] {
                std::printf("%.3f\n", double(now() - m_started) / 1e6);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    long long m_started;
    bool m_seen = false;
};

} // namespace FirstPaint
