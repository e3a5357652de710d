// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browser/CatalogueFilter.h"
#include "browser/CatalogueModel.h"
#include "browser/CatalogueWatcher.h"
#include "ui_CatalogueBrowser.h"

#include <QDialog>

#include <functional>

class QPushButton;

// The window "Katalog cvičení": the catalogue as a grid of drawings with their names, topics
// and difficulties, filtered by topic, difficulty and rink, searched by words of the names and
// descriptions, sorted by name or date. Arrows move through the grid, Enter chooses, typing
// goes to the search.
class CatalogueBrowser : public QDialog {
    Q_OBJECT

public:
    // Gives the catalogue's drawings, sorted, whenever they are looked at: at first and at each
    // relist().
    using Lister = std::function<QStringList()>;

    explicit CatalogueBrowser(Lister lister, QWidget *parent = nullptr);

    // The drill shown as current; the first one unless another is set.
    QString currentDrawing() const;
    void setCurrentDrawing(const QString &drawing);
    // The description file of the current drill; empty when it has none.
    QString currentDescription() const;

    // Takes the drawings from the lister again, keeping the current drill where it remains.
    void relist();
    // Relists whenever the catalogue's folders change, for an owner that does not follow them.
    void followFolders();

    // Offers the button "Soubor…", which closes the window to open some file instead.
    void offerFileButton();
    bool fileRequested() const { return m_fileRequested; }
    // Lists only drills with a description the editor can open.
    void setDescribedOnly(bool only);

    CatalogueModel &model() { return m_model; }
    CatalogueFilter &filter() { return m_filter; }
    Ui::CatalogueBrowser ui;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void exportShown();
    void fillChoices();
    void applyChoices();
    void showCount();
    void keepCurrent(const QString &drawing);

    Lister m_lister;
    CatalogueModel m_model;
    CatalogueFilter m_filter;
    CatalogueWatcher *m_watcher = nullptr;
    QPushButton *m_fileButton = nullptr;
    bool m_fileRequested = false;
};
