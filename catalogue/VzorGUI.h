// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_VzorGUI.h"

#include <QDialog>
#include <QKeySequence>
#include <QStringList>

class CatalogueWatcher;

// The picker dialog "Výběr vzoru": browses the catalogue of exercise drawings with their names
// and descriptions; a drawn slot shows it modally and reads the result after OK.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    // Runs FormCreate: scans the catalogue and shows its first entry.
    explicit TForm2(QWidget *parent = nullptr);

    void FormCreate();
    void aktualizuj_seznam();
    void VypisCviceni(int index);
    // Shows the drawing in the picture box, unscaled from its top-left corner; on an error the
    // box keeps its picture.
    void NactiObrazek(const QString &path);
    // The description box holds one paragraph per line, each ended by a line break, so that a
    // last empty line survives the way back in DejPopis.
    void NastavPopis(const QStringList &lines);
    // The box's lines as separated by line breaks; a last empty line is not taken.
    QStringList DejPopis() const;

    void ZpetButtonClick();
    void VpredButtonClick();
    void OKButtonClick();
    void MinutExit();
    // "Hledat v katalogu…": the drill chosen in the catalogue browser becomes the current entry,
    // as if browsed to.
    void HledatButtonClick();
    // Takes the catalogue as its folder holds it now (CatalogueWatcher's rules). The current
    // entry stays the same drill while it exists; when it is gone, the entry that took its place
    // is shown. Runs by itself whenever the folders change.
    void ObnovKatalog();

    // The keys of the browse buttons, of OK and of the catalogue browser.
    static inline const QKeySequence ZpetKlavesa{Qt::ALT | Qt::Key_Left};
    static inline const QKeySequence VpredKlavesa{Qt::ALT | Qt::Key_Right};
    static inline const QKeySequence OKKlavesa{Qt::CTRL | Qt::Key_Return};
    static inline const QKeySequence HledatKlavesa{Qt::CTRL | Qt::Key_F};

    Ui::TForm2 ui;
    // Counts the moves of the browse buttons, so that a slot can tell whether the user browsed
    // while the dialog was shown.
    int Prochazeni = 0;

signals:
    // The catalogue has changed while the program runs.
    void katalogZmenen();

private:
    // Shows a drill's name in the name box from its first letter.
    void showName(const QString &name);

    CatalogueWatcher *m_watcher = nullptr;
};

// The catalogue, shared by the dialog and the four drawn slots.
extern TForm2 *Form2;
extern QStringList SeznamVzoru;
extern int AktualniVzor;
extern int PosledniVzor;
