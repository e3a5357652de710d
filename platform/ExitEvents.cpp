// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ExitEvents.h"

#include "platform/Handler.h"

#include <QApplication>
#include <algorithm>

ExitEvents &ExitEvents::instance()
{
    static ExitEvents events;
    return events;
}

ExitEvents::ExitEvents()
{
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { focusArrived(now); });
    qApp->installEventFilter(this);
}

void ExitEvents::onExit(QWidget *widget, std::function<void()> handler)
{
    std::erase_if(m_bindings, [](const Binding &binding) { return binding.widget.isNull(); });
    m_bindings.push_back({widget, std::move(handler)});
}

void ExitEvents::focusOnAccelerator(QAbstractButton *button)
{
    std::erase_if(m_focusOnAccelerator,
                  [](const QPointer<QAbstractButton> &entry) { return entry.isNull(); });
    m_focusOnAccelerator.emplace_back(button);
}

bool ExitEvents::takesFocusOnAccelerator(const QObject *watched) const
{
    return std::any_of(
        m_focusOnAccelerator.begin(), m_focusOnAccelerator.end(),
        [watched](const QPointer<QAbstractButton> &button) { return button == watched; });
}

// Qt gives the focus to the widget a press lands on before the press reaches any filter, but
// in a window that is not active only as the window's focus widget. Looking at that widget
// here sees the move before the widget handles the press.
bool ExitEvents::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::KeyPress:
        if (watched->isWidgetType())
            focusArrived(static_cast<QWidget *>(watched)->window()->focusWidget());
        break;
    case QEvent::Shortcut:
        // The button handles the accelerator after this: the exits have run by then.
        if (takesFocusOnAccelerator(watched)) {
            auto *button = static_cast<QAbstractButton *>(watched);
            if (button->isEnabled() && button->focusPolicy() != Qt::NoFocus) {
                button->setFocus(Qt::ShortcutFocusReason);
                focusArrived(button->window()->focusWidget());
            }
        }
        break;
    default:
        break;
    }
    return false;
}

void ExitEvents::focusArrived(QWidget *control)
{
    if (!control)
        return;
    QWidget *window = control->window();
    QPointer<QWidget> &active = activeControl(window);
    const QPointer<QWidget> left = active;
    // Set before any handler runs: a handler may move the focus again.
    active = control;
    if (!left || left == control || left->window() != window)
        return;

    // The widgets being left, innermost first, gathered before any handler runs: a handler
    // may destroy widgets.
    std::vector<QPointer<QWidget>> leaving;
    for (QWidget *widget = left; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (widget == control || widget->isAncestorOf(control))
            break;
        leaving.emplace_back(widget);
    }
    for (const QPointer<QWidget> &widget : leaving) {
        if (widget)
            fire(widget);
    }
}

QPointer<QWidget> &ExitEvents::activeControl(QWidget *window)
{
    std::erase_if(m_windows, [](const Window &entry) { return entry.window.isNull(); });
    const auto found =
        std::find_if(m_windows.begin(), m_windows.end(),
                     [window](const Window &entry) { return entry.window == window; });
    if (found != m_windows.end())
        return found->activeControl;
    return m_windows.emplace_back(Window{window, nullptr}).activeControl;
}

void ExitEvents::fire(QWidget *widget)
{
    // A copy, so that handlers may add bindings while these run.
    std::vector<std::function<void()>> handlers;
    for (const Binding &binding : m_bindings) {
        if (binding.widget == widget)
            handlers.push_back(binding.handler);
    }
    const QPointer<QWidget> guard(widget);
    for (const std::function<void()> &handler : handlers) {
        if (guard)
            runHandler(handler);
    }
}
