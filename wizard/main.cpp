#include "platform/Application.h"

#include <QLabel>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    QLabel placeholder(QStringLiteral("Kalimor"));
    placeholder.show();
    return app.exec();
}
