#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

// Exit events: a widget's exit fires when the keyboard focus moves from it, or from a widget
// inside it, to a widget outside it in the same window. For one focus change the exits fire
// innermost first: the widget that had the focus, then each of its containers that does not
// also contain the widget that gets it. So a minutes box's exit runs before its row's.
// A window only losing or gaining activation (a dialog or message box opening or closing)
// fires nothing, and neither does a click on a button that takes no focus.
class ExitEvents : public QObject {
    Q_OBJECT

public:
    static ExitEvents &instance();

    // Adds a handler to the widget's exit. Handlers run through runHandler; they are dropped
    // when the widget is destroyed.
    void onExit(QWidget *widget, std::function<void()> handler);

private:
    ExitEvents();
    void focusChanged(QWidget *old, QWidget *now);
    void fire(QWidget *widget);

    struct Binding {
        QPointer<QWidget> widget;
        std::function<void()> handler;
    };
    std::vector<Binding> m_bindings;
};
