// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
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
// row's, and a typed value is not lost because a dialog opened in between. The active control
// is left whether it is still visible or has been hidden or disabled with the focus in it (its
// page turned away); one that has been destroyed fires nothing.
// The exits run before the click or key that moved the focus is handled: a click on a button
// in a window that is not active moves the window's focus at once, though Qt moves the
// application's focus only when the window system activates the window, so the arrival is
// also looked for as each press reaches its widget.
// A window that only loses and regains activation with the same control fires nothing, and
// neither does a click on a button that takes no focus, nor a button's accelerator, which
// clicks the button where the focus is. The buttons that turn a page are the exception: their
// accelerator moves the focus to them first, as a click does, so that the values typed on the
// page reach the plan before the page's work is done.
class ExitEvents : public QObject {
    Q_OBJECT

public:
    static ExitEvents &instance();

    // Adds a handler to the widget's exit. Handlers run through runHandler; they are dropped
    // when the widget is destroyed.
    void onExit(QWidget *widget, std::function<void()> handler);

    // The button's accelerator gives it the focus before it clicks, as a click does, so the
    // pending exits fire before its handler.
    void focusOnAccelerator(QAbstractButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ExitEvents();
    void focusArrived(QWidget *control);
    bool takesFocusOnAccelerator(const QObject *watched) const;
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

    std::vector<QPointer<QAbstractButton>> m_focusOnAccelerator;
};
