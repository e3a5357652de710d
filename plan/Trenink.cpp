// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/Trenink.h"

#include "catalogue/CviceniSNakresem.h"
#include "page/Canvas.h"
#include "plan/RadkyPlanu.h"
#include "platform/Catalogue.h"
#include "platform/ExitEvents.h"
#include "platform/Rounding.h"
#include "sheet/Cviceni.h"

#include <QLineEdit>
#include <algorithm>
#include <limits>

namespace {

template <class Radek> void vytvor(QPointer<Radek> &pole)
{
    pole = new Radek;
}

} // namespace

TTrenink::TTrenink()
{
    // In plan order and without a parent: the main window gives the rows their places.
    for (const TRadekPlanu &popis : RadkyPlanu) {
        std::visit([this](auto pole) { vytvor(this->*pole); }, popis.pole);
        popis.radek(*this)->NastavNazev(popis.nazev.toString());
        // The game's minutes are what the others leave, so leaving its row changes nothing.
        if (!popis.hra)
            ExitEvents::instance().onExit(popis.radek(*this), [this] { PrepocitejHru(); });
    }

    // The game's box is a little wider, for a minus sign, and keeps its right edge in line with
    // the other rows' minutes boxes.
    QLineEdit *minutyHry = FHra->FMinutEdit;
    minutyHry->setEnabled(false);
    minutyHry->setGeometry(163, minutyHry->y(), 30, minutyHry->height());
}

TTrenink::~TTrenink()
{
    // A row that a window has taken is gone already when the window went first; QPointer
    // tells which are still alive.
    for (TCviceni *row : Radky())
        delete row;
}

std::array<TCviceni *, 9> TTrenink::Radky() const
{
    std::array<TCviceni *, 9> radky{};
    for (std::size_t i = 0; i < RadkyPlanu.size(); ++i)
        radky[i] = RadkyPlanu[i].radek(*this);
    return radky;
}

void TTrenink::PrepocitejHru()
{
    // Summed wide, so that huge minutes give a hugely negative game, which the main window
    // refuses, rather than a wrapped-around positive one.
    qint64 zbytek = FDelka;
    for (const TRadekPlanu &popis : RadkyPlanu) {
        if (!popis.hra)
            zbytek -= popis.radek(*this)->FMinuty;
    }
    zbytek = std::clamp<qint64>(zbytek, std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max());
    FHra->NastavMinuty(int(zbytek));
}

void TTrenink::Vykresli(TCanvas &canvas, int width, int height) const
{
    const int u = pageUnitU(width);
    const int v = pageUnitV(height);
    // The pictures' cells: four side by side between the margins, in the drawings' proportions.
    const int q = (width - 2 * u) / 4;
    const int p = int(roundHalfEven(q * Catalogue::DrawingRatio));
    int y = 3 * v;
    TCviceniSNakresem::PripravObrazky({FCviceni1, FCviceni2, FCviceni3, FCviceni4});

    canvas.SetPenColor(Qt::black);
    canvas.SetFontName(QStringLiteral("Arial"));
    canvas.SetPenWidth(u);
    canvas.Rectangle(0, 0, width, height);

    FHlavicka.Vykresli(canvas, width, height, y);
    y += 3 * v;

    canvas.SetPenWidth(2 * u);
    canvas.MoveTo(0, y);
    canvas.LineTo(width, y);
    y += 7 * v;

    FCviceni1->VykresliObrazek(canvas, q, p, u, y);
    FCviceni2->VykresliObrazek(canvas, q, p, u + q, y);
    FCviceni3->VykresliObrazek(canvas, q, p, u + 2 * q, y);
    FCviceni4->VykresliObrazek(canvas, q, p, u + 3 * q, y);
    y += p + 7 * v;

    // Entries that run past the bottom edge are cut off by the surface: the plan is one page.
    for (const TCviceni *row : Radky())
        row->Vykresli(canvas, width, height, y);
}
