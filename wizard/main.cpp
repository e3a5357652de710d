#include "catalogue/VzorGUI.h"
#include "platform/Application.h"
#include "wizard/GUI.h"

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

    TForm1 hlavniOkno;
    hlavniOkno.show();

    // A child of the main window, so that it stays over it when shown and is no window of its
    // own in the taskbar. The program ends when the main window closes, on any page.
    TForm2 vyberVzoru(&hlavniOkno);
    Form2 = &vyberVzoru;

    return app.exec();
}
