// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/Hlavicka.h"

#include <QPointer>
#include <array>

class TCanvas;
class TCviceni;
class TCviceniSNakresem;

// The training plan: the unit's length, its header and its nine sections, the time budget that
// gives the game what the other sections leave, and the drawing of the whole plan as one page.
// The plan owns its rows until a window takes them as children; whichever goes first, each row
// is destroyed once.
class TTrenink {
public:
    TTrenink();
    ~TTrenink();
    TTrenink(const TTrenink &) = delete;
    TTrenink &operator=(const TTrenink &) = delete;

    void Vykresli(TCanvas &canvas, int width, int height) const;
    void PrepocitejHru();
    // The nine rows in plan order (RadkyPlanu).
    std::array<TCviceni *, 9> Radky() const;

    int FDelka = 120;
    THlavicka FHlavicka;
    QPointer<TCviceni> FRozbehani;
    QPointer<TCviceni> FRozchytani;
    QPointer<TCviceni> FKondice;
    QPointer<TCviceni> FVyklus;
    QPointer<TCviceni> FHra;
    QPointer<TCviceniSNakresem> FCviceni1;
    QPointer<TCviceniSNakresem> FCviceni2;
    QPointer<TCviceniSNakresem> FCviceni3;
    QPointer<TCviceniSNakresem> FCviceni4;
};
