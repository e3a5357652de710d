// SPDX-License-Identifier: GPL-3.0-or-later
// kalimor-editor: draws a drill and saves it into the catalogue of the working directory.

#include "editor/EditorWindow.h"
#include "platform/Application.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    QIcon icon;
    for (const char *file :
         {":/kalimor-editor.png", ":/kalimor-editor-48.png", ":/kalimor-editor-64.png",
          ":/kalimor-editor-128.png", ":/kalimor-editor-256.png"})
        icon.addFile(QString::fromLatin1(file));
    QApplication::setWindowIcon(icon);

    EditorWindow window;
    window.show();
    // A description named on the command line is opened, for instance kresby/utok-2na1.drill.
    if (const QStringList arguments = QCoreApplication::arguments(); arguments.size() > 1)
        window.openFile(arguments[1]);
    return app.exec();
}
