// SPDX-License-Identifier: GPL-3.0-or-later
// kalimor-editor: draws a drill and saves it into the catalogue of the working directory.

#include "drill/DrillBundle.h"
#include "editor/EditorWindow.h"
#include "platform/FontPreload.h"
#include "platform/Program.h"

int main(int argc, char *argv[])
{
    // Installed, the editor works in the coach's own folder, as the wizard does, so that what it
    // saves is in the catalogue the wizard reads.
    const Program::Description editor{
        QStringLiteral("Kreslení vlastních cvičení do katalogu Kalimoru."),
        {QStringLiteral("cvičení"),
         QStringLiteral("Popis cvičení (.drill), který se otevře, nebo soubor cvičení "
                        "(.kalimor-cviceni), který se přidá do katalogu.")},
        QStringLiteral("kalimor-editor")};
    return Program::run(argc, argv, editor, [](const CommandLine::Options &options) {
        Program::setIcon(u"kalimor-editor");
        // The window measures its texts as it is made.
        FontPreload::wait();
        auto window = std::make_unique<EditorWindow>();
        window->setShippedFolder(options.shippedData);
        window->show();
        // A description named on the command line is opened, for instance
        // kresby/utok-2na1.drill; a drill passed on as one file comes into the catalogue.
        if (!options.files.isEmpty()) {
            const QString &file = options.files.first();
            if (file.endsWith(u'.' + DrillBundle::Suffix))
                window->importFile(file);
            else
                window->openFile(file);
        }
        return window;
    });
}
