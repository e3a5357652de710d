// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDebug>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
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

// Answers the next file dialog with the name, as its Save button does. A question whether to
// replace the file gets Yes or No as replace says, and sets asked.
inline void saveAsInTheNextDialog(const QString &name, bool replace, bool &asked)
{
    whenModal([name, replace, &asked](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return false;
        whenModal([replace, &asked](QWidget *question) {
            auto *box = qobject_cast<QMessageBox *>(question);
            if (!box)
                return false;
            asked = true;
            box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            return true;
        });
        typeFileName(dialog, name);
        // QFileDialog's own accept; it returns once the question is answered.
        static_cast<QDialog *>(dialog)->accept();
        if (dialog->isVisible())
            dialog->reject();
        return true;
    });
}
