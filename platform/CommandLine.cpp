// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CommandLine.h"

#include "platform/Version.h"

#include <QByteArrayView>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt's help names the program by the path it was started as, which for the installed program is
// the one the starting script runs; the coach typed its name.
[[noreturn]] void showHelp(const QCommandLineParser &parser)
{
    const QString started = QCoreApplication::arguments().constFirst();
    QString text = parser.helpText();
    const qsizetype at = text.indexOf(started);
    if (at >= 0)
        text.replace(at, started.size(), QFileInfo(started).fileName());
    fputs(qPrintable(text), stdout);
    ::exit(0);
}

} // namespace

namespace {

// On Windows the data comes in the program's own folder, beside the executable (the zip and the
// installer alike); elsewhere the launcher names it.
QString defaultShippedData()
{
#ifdef Q_OS_WIN
    const QString data = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
    if (QFileInfo(data).isDir())
        return data;
#endif
    return QString();
}

} // namespace

namespace CommandLine {

bool loadQtTexts(QTranslator &translator)
{
    return translator.load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool asksForTextOnly(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument == "--")
            break;
        for (const char *option : {"-h", "-?", "--help", "--help-all", "-v", "--version"})
            if (argument == option)
                return true;
    }
    return false;
}

Options read(const QCoreApplication &app, const QString &description, const FileArgument &file)
{
    QCoreApplication::setApplicationName(QStringLiteral("Kalimor"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(KalimorVersion));
    QTranslator qtTexts;
    if (loadQtTexts(qtTexts))
        QCoreApplication::installTranslator(&qtTexts);

    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    const QCommandLineOption help = parser.addHelpOption();
    parser.addVersionOption();
    // Passed by the installed starting script, not typed by the coach: --help does not show it.
    QCommandLineOption shippedData(
        QStringLiteral("shipped-data"),
        QStringLiteral("Nainstalovaná data programu. Program pak pracuje ve vaší složce Kalimor "
                       "v Dokumentech, do které si je při prvním spuštění zkopíruje."),
        QStringLiteral("složka"));
    shippedData.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(shippedData);
    if (!file.name.isEmpty())
        parser.addPositionalArgument(file.name, file.description,
                                     QStringLiteral("[%1]").arg(file.name));
    if (parser.parse(QCoreApplication::arguments()) && parser.isSet(help))
        showHelp(parser);
    parser.process(app);
    QStringList files;
    for (const QString &name : parser.positionalArguments())
        files << QFileInfo(name).absoluteFilePath();
    return {parser.isSet(shippedData) ? parser.value(shippedData) : defaultShippedData(), files};
}

} // namespace CommandLine
