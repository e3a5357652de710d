// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Application.h"

#include "platform/Handler.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace {

// Windows has no Liberation Sans: the programs bring it in their fonts folder, so that the plan's
// text measures as it does on Linux.
void loadShippedFonts()
{
#ifdef Q_OS_WIN
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString &name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(name));
#endif
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Kalimor"));
    loadShippedFonts();
    // The windows are laid out for Windows' dialog font. Where it is missing, a face of Arial's
    // widths keeps the captions in the space they were given; Liberation Sans is made to them.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // Handlers catch their own errors through runHandler; this is the last line for anything
    // raised in an event override, so that an error is shown instead of ending the program.
    bool result = false;
    runHandler([&] { result = QApplication::notify(receiver, event); });
    return result;
}
