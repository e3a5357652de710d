// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

// Exit events. Every top-level window has an active control: the one that last had the
// keyboard focus inside it. When the focus next arrives at a control of that window and it is
// not the active one (whether it came from a widget of the same window, from another window
// or from no widget at all, as after a modal dialog closes and the window system does not hand
// the focus back), exits fire for the active control and each of its containers that does not
// also contain the new control, innermost first. So a minutes box's exit runs before its
// row's, and a typed value is not lost because a dialog opened in between.
// The exits run before the click or key that moved the focus is handled: a click on a button
// in a window that is not active moves the window's focus at once, though Qt moves the
// application's focus only when the window system activates the window, so the arrival is
// also looked for as each press reaches its widget.
// A window that only loses and regains activation with the same control fires nothing, and
// neither does a click on a button that takes no focus, nor an active control that has been
// destroyed or hidden: a page turned by a key that moves no focus (a button's accelerator)
// takes the focus from its control without the control being left.
class ExitEvents : public QObject {
    Q_OBJECT

public:
    static ExitEvents &instance();

    // Adds a handler to the widget's exit. Handlers run through runHandler; they are dropped
    // when the widget is destroyed.
    void onExit(QWidget *widget, std::function<void()> handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ExitEvents();
    void focusArrived(QWidget *control);
    QPointer<QWidget> &activeControl(QWidget *window);
    void fire(QWidget *widget);

    struct Binding {
        QPointer<QWidget> widget;
        std::function<void()> handler;
    };
    std::vector<Binding> m_bindings;

    struct Window {
        QPointer<QWidget> window;
        QPointer<QWidget> activeControl;
    };
    std::vector<Window> m_windows;
};
