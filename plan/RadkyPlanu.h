// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plan/Trenink.h"

#include <QStringView>
#include <array>
#include <variant>

// One row of the plan: which of the plan's fields holds it (and so its kind), its title, and
// where the main window puts it.
struct TRadekPlanu {
    // The group boxes of the main-part page.
    enum class Skupina { Priprava, HlavniCast, Zaver };
    using Prosty = QPointer<TCviceni> TTrenink::*;
    using SNakresem = QPointer<TCviceniSNakresem> TTrenink::*;

    std::variant<Prosty, SNakresem> pole;
    QStringView nazev;
    // The game: its minutes are what the other rows leave, never typed.
    bool hra;
    Skupina skupina;
    int top;
    // The row's place in the page's keyboard order, which runs through the group boxes as
    // Priprava, Zaver, HlavniCast.
    int poradi;

    TCviceni *radek(const TTrenink &plan) const;
    bool maNakres() const { return std::holds_alternative<SNakresem>(pole); }
};

// The nine rows in plan order: the order in which they are created and drawn.
inline constexpr std::array<TRadekPlanu, 9> RadkyPlanu{{
    {&TTrenink::FRozbehani, u"Rozběhání a protažení:", false, TRadekPlanu::Skupina::Priprava, 19,
     0},
    {&TTrenink::FRozchytani, u"Základní rozchytání brankářů:", false,
     TRadekPlanu::Skupina::Priprava, 43, 1},
    {&TTrenink::FCviceni1, u"Cvičení 1:", false, TRadekPlanu::Skupina::HlavniCast, 20, 4},
    {&TTrenink::FCviceni2, u"Cvičení 2:", false, TRadekPlanu::Skupina::HlavniCast, 44, 5},
    {&TTrenink::FCviceni3, u"Cvičení 3:", false, TRadekPlanu::Skupina::HlavniCast, 68, 6},
    {&TTrenink::FCviceni4, u"Cvičení 4:", false, TRadekPlanu::Skupina::HlavniCast, 92, 7},
    {&TTrenink::FHra, u"Hra:", true, TRadekPlanu::Skupina::HlavniCast, 122, 8},
    {&TTrenink::FKondice, u"Trénink fyzické kondice:", false, TRadekPlanu::Skupina::Zaver, 19, 2},
    {&TTrenink::FVyklus, u"Závěrečný výklus:", false, TRadekPlanu::Skupina::Zaver, 43, 3},
}};
