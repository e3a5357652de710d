// SPDX-License-Identifier: GPL-3.0-or-later
// kalimor-editor: draws a drill and saves it into the catalogue of the working directory.

#include "drill/DrillBundle.h"
#include "editor/EditorWindow.h"
#include "platform/Application.h"
#include "platform/CoachFolder.h"
#include "platform/CommandLine.h"
#include "platform/FileChange.h"
#include "platform/Icons.h"
#include "platform/Reporter.h"

#include <QDir>
#include <QIcon>
#include <QTranslator>

int main(int argc, char *argv[])
{
    const QString description = QStringLiteral("Kreslení vlastních cvičení do katalogu Kalimoru.");
    const CommandLine::FileArgument drill{
        QStringLiteral("cvičení"),
        QStringLiteral("Popis cvičení (.drill), který se otevře, nebo soubor cvičení "
                       "(.kalimor-cviceni), který se přidá do katalogu.")};
    if (CommandLine::asksForTextOnly(argc, argv)) {
        QCoreApplication core(argc, argv);
        CommandLine::read(core, description, drill);
    }
    TApplication app(argc, argv);
    // Ties the windows to the menu entry kalimor-editor.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("kalimor-editor"));
    const CommandLine::Options options = CommandLine::read(app, description, drill);

    QTranslator qtTexts;
    if (CommandLine::loadQtTexts(qtTexts))
        QCoreApplication::installTranslator(&qtTexts);

    QIcon icon;
    for (const int size : IconSizes)
        icon.addFile(QStringLiteral(":/") + iconFileName(size, u"kalimor-editor"));
    QApplication::setWindowIcon(icon);

    // Installed, the editor works in the coach's own folder, as the wizard does, so that what it
    // saves is in the catalogue the wizard reads.
    if (!options.shippedData.isEmpty())
        CoachFolder::enter(options.shippedData);

    // A drill whose save was cut short by a kill or a power cut is completed, or taken back, before
    // the catalogue is read.
    const Result<> completed = FileChange::completeInterrupted(QDir::currentPath());
    if (!completed.ok())
        Reporter::showMessage(completed.problem());

    EditorWindow window;
    window.setShippedFolder(options.shippedData);
    window.show();
    // A description named on the command line is opened, for instance kresby/utok-2na1.drill;
    // a drill passed on as one file comes into the catalogue.
    if (!options.files.isEmpty()) {
        const QString &file = options.files.first();
        if (file.endsWith(u'.' + DrillBundle::Suffix))
            window.importFile(file);
        else
            window.openFile(file);
    }
    return app.exec();
}
