// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDebug>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Calls act with each modal window shown from now on until act returns true; a window still
// unanswered after some five seconds is closed, so that a test never hangs in its loop.
inline void whenModal(std::function<bool(QWidget *)> act, int triesLeft = 500)
{
    QTimer::singleShot(10, [act, triesLeft] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && act(modal))
            return;
        if (triesLeft > 0) {
            whenModal(act, triesLeft - 1);
        } else if (modal) {
            qWarning() << "modal window left unanswered:" << modal->metaObject()->className();
            modal->close();
        }
    });
}

// Puts the name into a file dialog's name box, where the user types it. QFileDialog's
// selectFile() leaves the box alone while it has the focus, which it may or may not have by now.
inline void typeFileName(QFileDialog *dialog, const QString &name)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setText(name);
}
