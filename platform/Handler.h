// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Errors.h"
#include "platform/Reporter.h"

#include <exception>
#include <new>
#include <utility>

// Runs an event handler the way the application's default error handling expects: an error
// that leaves it ends the handler, is shown in the error box, and the program runs on.
// Handlers are run through this at every place where Qt would call them (signal connections,
// exit events), so that no C++ exception ever unwinds through Qt's own frames.
template <typename F> void runHandler(F &&f)
{
    try {
        std::forward<F>(f)();
    } catch (const EPlatformError &e) {
        Reporter::showError(e.message());
    } catch (const std::bad_alloc &) {
        Reporter::showError(QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        Reporter::showError(QString::fromLocal8Bit(e.what()));
    }
}

// A slot for connect() that calls a handler method through runHandler and ignores the signal's
// arguments: connect(button, &QAbstractButton::clicked, this, handler(this,
// &TForm1::NextButtonClick)).
template <typename Object, typename Method> auto handler(Object *object, Method method)
{
    return [object, method](auto &&...) { runHandler([&] { (object->*method)(); }); };
}
