// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/VzorGUI.h"
#include "platform/CommandLine.h"
#include "wizard/GUI.h"

#include <QObject>

#include <memory>

// What the wizard puts up once Program::run has started it (the application made, its command
// line read, Qt's texts in Czech, the coach's folder entered): the main window shown with its
// intro page; then, once the window is on the screen, its other pages and the plan, the
// program's icon, the picker with its catalogue, the plan named on the command line, and a save
// of the plan drawn into nothing, so that the coach's first save is as quick as the next ones.
// Program::run keeps it for the program's life.
class TStartUp : public QObject {
    Q_OBJECT

public:
    explicit TStartUp(const CommandLine::Options &options);
    ~TStartUp() override;

    TForm1 &window() { return *m_window; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();

    QStringList m_files;
    std::unique_ptr<TForm1> m_window;
    std::unique_ptr<TForm2> m_picker;
};
