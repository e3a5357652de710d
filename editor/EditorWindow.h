// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/DrillDocument.h"

#include <QMainWindow>

#include <functional>

class DrillCanvas;
class DrillPanel;
class QAction;
class QLabel;
class QScrollArea;
class ToolPalette;

// The drill editor's window: the palette, the large drawing, the catalogue picture as it will
// be, and the drill's texts. Saves into the catalogue of the working directory and opens the
// descriptions there.
class EditorWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit EditorWindow(QWidget *parent = nullptr);
    ~EditorWindow() override;

    // Asks for the description file to open; empty when the coach cancels. A file dialog in
    // kresby/ unless replaced (by the tests).
    using FileChooser = std::function<QString(QWidget *parent)>;
    void setFileChooser(FileChooser chooser);

    bool newDrill();
    bool open();
    bool openFile(const QString &path);
    bool save();

    DrillDocument &document() { return m_document; }
    DrillCanvas &canvas() { return *m_canvas; }
    DrillPanel &panel() { return *m_panel; }
    ToolPalette &palette() { return *m_palette; }
    QAction *snapAction() const { return m_snapAction; }
    // The catalogue picture as shown beside the drawing.
    QImage preview() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createActions();
    void showPreview();
    // Whether unsaved changes may go: there are none, or the coach lets them.
    bool mayDiscard();

    DrillDocument m_document;
    ToolPalette *m_palette = nullptr;
    DrillCanvas *m_canvas = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_preview = nullptr;
    DrillPanel *m_panel = nullptr;
    QAction *m_snapAction = nullptr;
    FileChooser m_chooseFile;
};
