// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Application.h"

#include "platform/Handler.h"

#include <QFont>

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Kalimor"));
    // The windows are laid out for Windows' dialog font. Where it is missing, a face of Arial's
    // widths keeps the captions in the space they were given.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // Handlers catch their own errors through runHandler; this is the last line for anything
    // raised in an event override, so that an error is shown instead of ending the program.
    bool result = false;
    runHandler([&] { result = QApplication::notify(receiver, event); });
    return result;
}
