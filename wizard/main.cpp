#include "catalogue/VzorGUI.h"
#include "platform/Application.h"
#include "wizard/GUI.h"

#include <QFont>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    // The windows are laid out for Windows' dialog font. Where it is missing, a face of Arial's
    // widths keeps the captions in the space they were given.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});

    TForm1 hlavniOkno;
    hlavniOkno.show();

    // A child of the main window, so that it stays over it when shown and is no window of its
    // own in the taskbar. The program ends when the main window closes, on any page.
    TForm2 vyberVzoru(&hlavniOkno);
    Form2 = &vyberVzoru;

    return app.exec();
}
