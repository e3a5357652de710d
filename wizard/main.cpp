// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/Version.h"
#include "wizard/StartUp.h"

int main(int argc, char *argv[])
{
    const QString description =
        QStringLiteral("Plán tréninkové jednotky florbalu s nákresy cvičení.");
    const CommandLine::FileArgument plan{
        QStringLiteral("plán"), QStringLiteral("Plán (soubor .kalimor), který se otevře.")};
    if (CommandLine::asksForTextOnly(argc, argv)) {
        QCoreApplication core(argc, argv);
        CommandLine::read(core, description, plan);
    }
    TApplication app(argc, argv);
    // Ties the windows to the menu entry: docks and Wayland know the program by it.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(KalimorAppId));
    const TStartUp startUp(CommandLine::read(app, description, plan));
    return app.exec();
}
