// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/DrillDocument.h"

#include <QMainWindow>

#include <functional>

class DrillCanvas;
class DrillPanel;
class DrillPlayer;
class QMenu;
class QToolBar;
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

    // Asks for the description file to open; empty when the coach cancels. The catalogue
    // browser, whose "Soubor…" asks for any file in a file dialog, unless replaced (by the
    // tests).
    using FileChooser = std::function<QString(QWidget *parent)>;
    void setFileChooser(FileChooser chooser);
    // Asks for the file name to save under, proposing one; empty when the coach cancels. An
    // input dialog unless replaced (by the tests).
    using NameChooser = std::function<QString(QWidget *parent, const QString &proposed)>;
    void setNameChooser(NameChooser chooser);
    // Asks where to save the animation, proposing a path; empty when the coach cancels. A file
    // dialog unless replaced (by the tests).
    using AnimationChooser = std::function<QString(QWidget *parent, const QString &proposed)>;
    void setAnimationChooser(AnimationChooser chooser);
    // The folder of the shipped data the coach's folder was filled from; empty when the editor
    // works in the shipped data itself.
    void setShippedFolder(const QString &folder);

    bool newDrill();
    bool open();
    bool openFile(const QString &path);
    // Saves under the drill's file name; a shipped drill, unchanged on disk, is saved as a copy
    // unless the coach chooses its own name again.
    bool save();
    bool saveAs();
    // The drill as one file to pass on, and such files taken into the catalogue; an imported
    // drill that the editor can draw is opened.
    bool exportDrill();
    bool importDrills();
    bool importFile(const QString &path);
    // Plays the drill step by step on the drawing; false when it has no numbered steps.
    bool play();
    bool exportAnimation();

    DrillDocument &document() { return m_document; }
    DrillCanvas &canvas() { return *m_canvas; }
    DrillPanel &panel() { return *m_panel; }
    DrillPlayer &player() { return *m_player; }
    ToolPalette &palette() { return *m_palette; }
    QAction *snapAction() const { return m_snapAction; }
    // The catalogue picture as shown beside the drawing.
    QImage preview() const;
    // Zooms the drawing to the largest size at which it is seen whole.
    void zoomToFit();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createActions();
    void fitToScreen();
    QSize minimumSizeNow();
    void showPreview();
    void showTitle();
    void createPlaybackActions(QMenu *menu, QToolBar *bar);
    void showPlaybackState();
    // Whether unsaved changes may go: there are none, the coach saves them, or lets them go.
    bool mayDiscard();
    bool hasValidNames();
    bool saveAsProposing(const QString &proposed);
    bool saveUnder(const QString &fileName);
    // How the replace question names the drill saved under that file name.
    QString savedDrillName(const QString &fileName) const;

    DrillDocument m_document;
    ToolPalette *m_palette = nullptr;
    DrillCanvas *m_canvas = nullptr;
    QScrollArea *m_scroll = nullptr;
    // The columns beside the drawing: the preview and the drill's panel.
    QScrollArea *m_side = nullptr;
    QLabel *m_preview = nullptr;
    DrillPanel *m_panel = nullptr;
    bool m_fittedWithFrame = false;
    QAction *m_snapAction = nullptr;
    FileChooser m_chooseFile;
    NameChooser m_chooseName;
    AnimationChooser m_chooseAnimation;
    DrillPlayer *m_player = nullptr;
    QList<QAction *> m_playbackActions; // enabled only while a drill plays
    QString m_shippedFolder;
};
