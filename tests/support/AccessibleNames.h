// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

// What a screen reader reads as the widget's name, through Qt's accessibility interface.
inline QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// The controls of the window a screen reader stops at that have no name, each by its class and
// object name. Controls are boxes, check boxes, buttons, lists and pictures, and the widgets
// given; the edit line of a combo or spin box is read as that box, and a combo box's list is a
// popup window of its own.
inline QStringList unnamedControls(QWidget &window, const QList<QWidget *> &alsoControls = {})
{
    auto isControl = [&](QWidget *widget) {
        if (alsoControls.contains(widget))
            return true;
        if (qobject_cast<QComboBox *>(widget->parentWidget()) ||
            qobject_cast<QAbstractSpinBox *>(widget->parentWidget()))
            return false;
        if (auto *label = qobject_cast<QLabel *>(widget))
            return !label->pixmap().isNull();
        return qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget) ||
               qobject_cast<QAbstractButton *>(widget) || qobject_cast<QPlainTextEdit *>(widget) ||
               qobject_cast<QTextEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget) ||
               qobject_cast<QAbstractItemView *>(widget);
    };
    QStringList result;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (widget->window() == &window && isControl(widget) &&
            accessibleName(widget).trimmed().isEmpty())
            result.append(QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                          widget->objectName());
    }
    return result;
}
