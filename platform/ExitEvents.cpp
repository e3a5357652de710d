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
    connect(qApp, &QApplication::focusChanged, this, &ExitEvents::focusChanged);
}

void ExitEvents::onExit(QWidget *widget, std::function<void()> handler)
{
    std::erase_if(m_bindings, [](const Binding &binding) { return binding.widget.isNull(); });
    m_bindings.push_back({widget, std::move(handler)});
}

void ExitEvents::focusChanged(QWidget *old, QWidget *now)
{
    if (!old || !now || old->window() != now->window())
        return;

    // The widgets being left, innermost first, gathered before any handler runs: a handler
    // may move the focus again or destroy widgets.
    std::vector<QPointer<QWidget>> left;
    for (QWidget *widget = old; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (widget == now || widget->isAncestorOf(now))
            break;
        left.emplace_back(widget);
    }
    for (const QPointer<QWidget> &widget : left) {
        if (widget)
            fire(widget);
    }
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
