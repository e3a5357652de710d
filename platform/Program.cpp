// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Program.h"

#include "platform/Application.h"
#include "platform/CoachFolder.h"
#include "platform/FileChange.h"
#include "platform/FontPreload.h"
#include "platform/Icons.h"
#include "platform/Reporter.h"

#include <QDir>
#include <QIcon>
#include <QTranslator>

namespace Program {

int run(int argc, char *argv[], const Description &program, const Windows &windows)
{
    if (CommandLine::asksForTextOnly(argc, argv)) {
        QCoreApplication core(argc, argv);
        CommandLine::read(core, program.summary, program.file);
    }
    // Read while the application and the first window's widgets are made.
    FontPreload::start();
    TApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(program.desktopEntry);
    const CommandLine::Options options = CommandLine::read(app, program.summary, program.file);

    // The programs speak Czech, and so do Qt's own dialogs (saving, printing) and buttons.
    QTranslator qtTexts;
    if (CommandLine::loadQtTexts(qtTexts))
        QCoreApplication::installTranslator(&qtTexts);

    // Installed, the programs work in the coach's own folder, made from the installed data.
    if (!options.shippedData.isEmpty())
        CoachFolder::enter(options.shippedData);

    // A drill whose save was cut short by a kill or a power cut is completed, or taken back,
    // before the catalogue is read.
    const Result<> completed = FileChange::completeInterrupted(QDir::currentPath());
    if (!completed.ok())
        Reporter::showMessage(completed.problem());

    const std::unique_ptr<QObject> shown = windows(options);
    // The windows' first use of fonts waits for their configuration; the event loop does not
    // run beside its reading either.
    FontPreload::wait();
    return app.exec();
}

void setIcon(QStringView program)
{
    QIcon icon;
    for (const int size : IconSizes)
        icon.addFile(QStringLiteral(":/") + iconFileName(size, program));
    QApplication::setWindowIcon(icon);
}

} // namespace Program
