// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Program.h"
#include "platform/Version.h"
#include "wizard/StartUp.h"

// Hands the program's description and a start-up callback to Program::run, whose result becomes
// the exit code.
int main(int argc, char *argv[])
{
    const Program::Description kalimor{
        QStringLiteral("Plán tréninkové jednotky florbalu s nákresy cvičení."),
        {QStringLiteral("plán"), QStringLiteral("Plán (soubor .kalimor), který se otevře.")},
        QString::fromLatin1(KalimorAppId)};
    return Program::run(argc, argv, kalimor, [](const CommandLine::Options &options) {
        // Built inside the callback because widgets cannot be created before the application
        // object exists.
        return std::make_unique<TStartUp>(options);
    });
}
