// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/VzorGUI.h"
#include "platform/Application.h"
#include "platform/CoachFolder.h"
#include "platform/CommandLine.h"
#include "platform/FileChange.h"
#include "platform/Icons.h"
#include "platform/Reporter.h"
#include "wizard/GUI.h"

#include <QDir>
#include <QIcon>
#include <QTranslator>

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
    const CommandLine::Options options = CommandLine::read(app, description, plan);

    // The program speaks Czech, and so do Qt's own dialogs (saving, printing) and buttons.
    QTranslator qtTexts;
    if (CommandLine::loadQtTexts(qtTexts))
        QCoreApplication::installTranslator(&qtTexts);

    // Every window of the program, its boxes and dialogs included, carries the program's icon.
    QIcon ikona;
    for (const int velikost : IconSizes)
        ikona.addFile(QStringLiteral(":/") + iconFileName(velikost));
    QApplication::setWindowIcon(ikona);

    // Installed, the program works in the coach's own folder, made from the installed data.
    if (!options.shippedData.isEmpty())
        CoachFolder::enter(options.shippedData);

    // A drill whose save was cut short by a kill or a power cut is completed, or taken back, before
    // the catalogue is read.
    const Result<> completed = FileChange::completeInterrupted(QDir::currentPath());
    if (!completed.ok())
        Reporter::showMessage(completed.problem());

    TForm1 hlavniOkno;
    hlavniOkno.show();

    // A child of the main window, so that it stays over it when shown and is no window of its
    // own in the taskbar. The program ends when the main window closes, on any page.
    TForm2 vyberVzoru(&hlavniOkno);
    Form2 = &vyberVzoru;
    hlavniOkno.OtevritPlanZPrikazoveRadky(options.files);

    return app.exec();
}
