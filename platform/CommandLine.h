// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;
class QTranslator;

// The program's command line: --help, --version and the folder of the installed data.
//
//     if (CommandLine::asksForTextOnly(argc, argv)) {
//         QCoreApplication core(argc, argv);    // no window system, so no display needed
//         CommandLine::read(core, description); // prints the answer and ends the program
//     }
//     TApplication app(argc, argv);             // takes Qt's own options off the line
//     const CommandLine::Options options = CommandLine::read(app, description);
namespace CommandLine {

struct Options {
    // The installed data folder, which the installed launcher passes: the program then works in
    // the coach's own folder (see CoachFolder). Empty: it works in the current directory. On
    // Windows, where the program is started straight from its folder, it is that folder's data
    // folder unless the line names another.
    QString shippedData;
    // The files named on the line, when the program takes them, as absolute paths: the program
    // may change its working directory to the coach's folder before it opens them.
    QStringList files;
};

// The file the program opens at start when the line names one: its name and meaning in --help.
struct FileArgument {
    QString name;
    QString description;
};

// Whether the line asks for --help or --version, which are answered without opening a window.
bool asksForTextOnly(int argc, char *argv[]);

// Reads the application's arguments. --help and --version, and a wrong option, print their
// answer and end the program. description is the first line of --help.
Options read(const QCoreApplication &app, const QString &description,
             const FileArgument &file = {});

// Loads Qt's own texts in Czech (dialogs, buttons, the command line's help) into translator.
bool loadQtTexts(QTranslator &translator);

} // namespace CommandLine
