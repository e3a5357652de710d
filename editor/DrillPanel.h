// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_DrillPanel.h"

#include <QStringList>
#include <QWidget>

class DrillCanvas;
class DrillDocument;

// Beside the drawing: the drill's name, file name, topic, difficulty, rink and description,
// and the step number or queue length of the chosen item. Every edit is a change of the
// document; undo and redo show here too.
class DrillPanel : public QWidget {
    Q_OBJECT

public:
    DrillPanel(DrillDocument &document, DrillCanvas &canvas, QWidget *parent = nullptr);

    // The description as paragraphs: one per line, blank lines left out, control characters
    // (a pasted tab) as spaces.
    static QStringList paragraphs(const QString &text);

    Ui::DrillPanel ui;

private:
    void showDrill();
    void showSelection();
    void nameEdited(const QString &text);
    void fileNameEdited(const QString &text);
    void descriptionEdited();
    void settingChosen();
    void stepChosen(int order);
    void countChosen(int count);

    DrillDocument &m_document;
    DrillCanvas &m_canvas;
    // A new drill's file name follows its name until the coach types one.
    bool m_fileNameFollowsName = true;
    bool m_showing = false;
};
