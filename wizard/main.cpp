#include "catalogue/VzorGUI.h"
#include "platform/Application.h"
#include "wizard/GUI.h"

#include <QCommandLineParser>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    // The program speaks Czech, and so do Qt's own dialogs (saving, printing) and buttons.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    // Every window of the program, its boxes and dialogs included, carries the program's icon.
    QIcon ikona;
    for (const char *soubor : {":/kalimor.png", ":/kalimor-48.png", ":/kalimor-64.png",
                               ":/kalimor-128.png", ":/kalimor-256.png"})
        ikona.addFile(QString::fromLatin1(soubor));
    QApplication::setWindowIcon(ikona);

    QCommandLineParser parametry;
    parametry.setApplicationDescription(QStringLiteral("Plán tréninkové jednotky florbalu."));
    parametry.addPositionalArgument(QStringLiteral("plán"),
                                    QStringLiteral("Plán (soubor .kalimor), který se otevře."),
                                    QStringLiteral("[plán]"));
    parametry.process(app);

    TForm1 hlavniOkno;
    hlavniOkno.show();

    // A child of the main window, so that it stays over it when shown and is no window of its
    // own in the taskbar. The program ends when the main window closes, on any page.
    TForm2 vyberVzoru(&hlavniOkno);
    Form2 = &vyberVzoru;
    hlavniOkno.OtevritPlanZPrikazoveRadky(parametry.positionalArguments());

    return app.exec();
}
