#include "platform/Application.h"

#include "platform/Handler.h"

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Kalimor"));
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // Handlers catch their own errors through runHandler; this is the last line for anything
    // raised in an event override, so that an error is shown instead of ending the program.
    bool result = false;
    runHandler([&] { result = QApplication::notify(receiver, event); });
    return result;
}
