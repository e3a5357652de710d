// SPDX-License-Identifier: GPL-3.0-or-later
// kalimor-kreslic: draws the shipped exercise catalogue, the list files, the intro picture and
// the icons. See tools/README.md.

#include "Generator.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    // Texts on the rink are drawn through the font database, which needs the GUI application;
    // the tool draws into images only and needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kalimor-kreslic"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws Kalimor's exercise catalogue, list files, intro picture and icons."));
    parser.addHelpOption();
    const QCommandLineOption previews(
        QStringLiteral("previews"),
        QStringLiteral("Only write PNG views of the drawings to <folder>."),
        QStringLiteral("folder"));
    parser.addOption(previews);
    parser.addPositionalArgument(QStringLiteral("source"),
                                 QStringLiteral("The project's source folder (with data/kresby)."));
    parser.addPositionalArgument(
        QStringLiteral("output"),
        QStringLiteral("Where data/ and resources/ go; the source folder if left out."),
        QStringLiteral("[output]"));
    parser.process(application);

    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty() || arguments.size() > 2)
        parser.showHelp(1);

    try {
        const Generator generator(arguments[0], arguments.value(1, arguments[0]));
        if (parser.isSet(previews))
            generator.writePreviews(parser.value(previews));
        else
            generator.run();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kalimor-kreslic: %s\n", error.what());
        return 1;
    }
    return 0;
}
