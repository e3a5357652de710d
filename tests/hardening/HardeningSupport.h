// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/ForwardingCanvas.h"
#include "support/WorkDir.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Whether a file's or folder's permissions stop this process: not when it runs as root, and not
// on Windows, where a read-only folder still takes new files and a process under Wine runs with
// its user's Unix rights.
inline bool permissionsStopThisProcess()
{
#ifdef Q_OS_UNIX
    return geteuid() != 0;
#else
    return false;
#endif
}

// What the hardening tests share: a log of the text a drawing writes on any surface, and a guard
// against modal windows.

// Forwards every call to another surface and logs where each text went, so that the lines a
// drawing wrote can be checked on a real painter surface too.
class TextLog : public TForwardingCanvas {
public:
    struct Line {
        int x;
        int y;
        QString text;
    };

    using TForwardingCanvas::TForwardingCanvas;

    QList<Line> lines;

    void TextOut(int x, int y, const QString &text) override
    {
        lines.append({x, y, text});
        TForwardingCanvas::TextOut(x, y, text);
    }
};

// While it lives, any modal window that opens is noted and closed at once, so that a test that
// expects none never hangs in its loop.
class ModalGuard {
public:
    ModalGuard()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                shown.append(QString::fromLatin1(modal->metaObject()->className()));
                modal->close();
            }
        });
        m_timer.start(10);
    }

    QStringList shown;

private:
    QTimer m_timer;
};
