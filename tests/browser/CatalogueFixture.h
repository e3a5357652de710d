// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillFile.h"
#include "platform/TextFile.h"
#include "support/WorkDir.h"

#include <QStandardPaths>

// A small catalogue in a working directory of its own: drills made by the editor (drawing,
// text and description), one with a text alone in the house style, one with a drawing alone.
// Thumbnails go to the test mode's cache, not the user's.
class CatalogueFixture : public WorkDir {
public:
    CatalogueFixture()
    {
        QStandardPaths::setTestModeEnabled(true);
        addDrill(QStringLiteral("prihravky"), QStringLiteral("Přihrávka ve dvojicích"),
                 QStringLiteral("Hráči si přihrávají za pohybu."), Topic::Technique, Level::Low,
                 RinkLayout::Full, Qt::red);
        addDrill(QStringLiteral("obrana"), QStringLiteral("Obrana 2 na 2"),
                 QStringLiteral("Zdvojování u mantinelu."), Topic::Defence, Level::High,
                 RinkLayout::TwoHalves, Qt::green);
        addDrill(QStringLiteral("strelba"), QStringLiteral("Střelba z první"),
                 QStringLiteral("Nahrávka zboku, ŠVIHEM na branku."), Topic::Shooting,
                 Level::Medium, RinkLayout::Full, Qt::blue);
        addDrawing(QStringLiteral("jen-text.jpg"), Qt::yellow);
        addFile(QStringLiteral("text/JEN-TEXT.TXT"),
                TextFile::encode({QStringLiteral("Rozehrávka"),
                                  QStringLiteral("Zaměření: nácvik obrany, obtížnost nízká."),
                                  QStringLiteral("Od brankáře.")}));
        addDrawing(QStringLiteral("bez-textu.jpg"), Qt::cyan);
    }

    void addDrill(const QString &file, const QString &name, const QString &paragraph, Topic topic,
                  Level level, RinkLayout layout, const QColor &colour)
    {
        Drill drill = Drill::blank();
        drill.fileName = file;
        drill.topic = topic;
        drill.level = level;
        drill.layout = layout;
        drill.panels.resize(panelCount(layout));
        drill.text = {name, paragraph};
        addDrawing(file + QStringLiteral(".jpg"), colour);
        addFile(QStringLiteral("text/") + file + QStringLiteral(".txt"),
                TextFile::encode(catalogueText(drill)));
        addFile(QStringLiteral("kresby/") + file + QLatin1StringView(DrillFile::Extension),
                DrillFile::write(drill));
    }

    // The catalogue's drawings in its order.
    static QStringList sorted()
    {
        return {QStringLiteral("bez-textu.jpg"), QStringLiteral("jen-text.jpg"),
                QStringLiteral("obrana.jpg"), QStringLiteral("prihravky.jpg"),
                QStringLiteral("strelba.jpg")};
    }
};
