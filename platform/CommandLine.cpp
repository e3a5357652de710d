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
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption shippedData(
        QStringLiteral("shipped-data"),
        QStringLiteral("Nainstalovaná data programu. Program pak pracuje ve vaší složce Kalimor "
                       "v Dokumentech, do které si je při prvním spuštění zkopíruje."),
        QStringLiteral("složka"));
    parser.addOption(shippedData);
    if (!file.name.isEmpty())
        parser.addPositionalArgument(file.name, file.description,
                                     QStringLiteral("[%1]").arg(file.name));
    parser.process(app);
    QStringList files;
    for (const QString &name : parser.positionalArguments())
        files << QFileInfo(name).absoluteFilePath();
    return {parser.value(shippedData), files};
}

} // namespace CommandLine
