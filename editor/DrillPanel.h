// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_DrillPanel.h"

#include <QElapsedTimer>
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

    // The file name field's text cut to what a file name may hold: ASCII letters in lower case,
    // digits and hyphens; dropped gets the characters left out.
    static QString fileNameOf(const QString &typed, QString *dropped = nullptr);

    Ui::DrillPanel ui;

protected:
    // Undo and redo in the text fields are the drill's, step by step, not the field's own.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showDrill();
    void showSelection();
    void nameEdited(const QString &text);
    void fileNameEdited(const QString &text);
    void fileNameLeft();
    void showFileNameNote(const QString &note);
    void descriptionEdited();
    void settingChosen();
    void stepChosen(int order);
    void countChosen(int count);
    void labelEdited(const QString &text);
    void captionEdited(const QString &text);
    void captionSizeChosen();

    DrillDocument &m_document;
    DrillCanvas &m_canvas;
    // A new drill's file name follows its name until the coach types one.
    bool m_fileNameFollowsName = true;
    bool m_showing = false;
    QStringList m_dropped; // what the file name field left out since it got the focus
    // The description's typing: a pause or a new line ends a burst, which is one undo step.
    QElapsedTimer m_lastTyping;
    qsizetype m_descriptionLines = 0;
};
