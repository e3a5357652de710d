// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/Cviceni.h"

#include <QKeySequence>
#include <QStringList>

class QToolButton;

// A section with a drawn exercise: the comment box gives way to two buttons that take an
// exercise from the catalogue's picker (or edit the one taken) and remove it. The slot holds
// the exercise's description lines and the path of its drawing.
class TCviceniSNakresem : public TCviceni {
    Q_OBJECT

public:
    explicit TCviceniSNakresem(QWidget *parent = nullptr);

    void NastavNazev(const QString &text) override;
    void Vykresli(TCanvas &canvas, int width, int height, int &y) const override;
    // Draws the drawing's top-left 240 x 450 pixels scaled into the cell at (x, y); what a
    // smaller drawing does not cover is white. The whole drawing is decoded and must be sound.
    void VykresliObrazek(TCanvas &canvas, int width, int height, int x, int y) const;
    // Decodes the slots' drawings ahead of VykresliObrazek, together.
    static void PripravObrazky(const QList<const TCviceniSNakresem *> &sloty);

    void VybratClick();
    void OdstranitClick();

    // Whether an exercise is chosen: the choose button reads "Editovat".
    bool MaCviceni() const;
    // Takes an exercise as a confirmed picker does, without the picker: the slot is in its
    // chosen state with this title, description and drawing. The minutes are not touched.
    void NastavCviceni(const QString &nazev, const QStringList &popis, const QString &obrazek);

    QStringList FPopis;
    // The keys of the buttons in the row's minutes box.
    static inline const QKeySequence VybratKlavesa{Qt::Key_F4};
    static inline const QKeySequence OdstranitKlavesa{Qt::ALT | Qt::Key_Delete};

    QToolButton *FVybrat;
    QToolButton *FOdstranit;
    QString FObrazek; // relative to the working directory
    QString FPuvodniNazev;

private:
    QToolButton *vytvorTlacitko(const QString &name, const QString &text, int left);
    void pridejKlavesu(QToolButton *button, const QKeySequence &key, const QString &popis);
    void ukazPrvniVzor();
    void ukazVlastniCviceni();
};
