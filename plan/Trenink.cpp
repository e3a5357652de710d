#include "plan/Trenink.h"

#include "catalogue/CviceniSNakresem.h"
#include "platform/Canvas.h"
#include "platform/ExitEvents.h"
#include "platform/Rounding.h"
#include "sheet/Cviceni.h"

#include <QLineEdit>
#include <algorithm>
#include <array>
#include <limits>

namespace {

// The nine rows in plan order: the order they are created, placed and drawn in.
std::array<TCviceni *, 9> vsechnyRadky(const TTrenink &plan)
{
    return {plan.FRozbehani, plan.FRozchytani, plan.FCviceni1, plan.FCviceni2, plan.FCviceni3,
            plan.FCviceni4,  plan.FHra,        plan.FKondice,  plan.FVyklus};
}

// Every row but the game: the game's minutes are what these leave.
std::array<TCviceni *, 8> radkyMimoHru(const TTrenink &plan)
{
    return {plan.FRozbehani, plan.FRozchytani, plan.FCviceni1, plan.FCviceni2,
            plan.FCviceni3,  plan.FCviceni4,   plan.FKondice,  plan.FVyklus};
}

} // namespace

TTrenink::TTrenink()
{
    // In plan order and without a parent: the main window gives the rows their places.
    FRozbehani = new TCviceni;
    FRozchytani = new TCviceni;
    FCviceni1 = new TCviceniSNakresem;
    FCviceni2 = new TCviceniSNakresem;
    FCviceni3 = new TCviceniSNakresem;
    FCviceni4 = new TCviceniSNakresem;
    FHra = new TCviceni;
    FKondice = new TCviceni;
    FVyklus = new TCviceni;

    FRozbehani->NastavNazev(QStringLiteral("Rozběhání a protažení:"));
    FRozchytani->NastavNazev(QStringLiteral("Základní rozchytání brankářů:"));
    FCviceni1->NastavNazev(QStringLiteral("Cvičení 1:"));
    FCviceni2->NastavNazev(QStringLiteral("Cvičení 2:"));
    FCviceni3->NastavNazev(QStringLiteral("Cvičení 3:"));
    FCviceni4->NastavNazev(QStringLiteral("Cvičení 4:"));
    FHra->NastavNazev(QStringLiteral("Hra:"));
    FKondice->NastavNazev(QStringLiteral("Trénink fyzické kondice:"));
    FVyklus->NastavNazev(QStringLiteral("Závěrečný výklus:"));

    // The game's minutes are what the others leave, so leaving its row changes nothing.
    for (TCviceni *row : radkyMimoHru(*this))
        ExitEvents::instance().onExit(row, [this] { PrepocitejHru(); });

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
    for (TCviceni *row : vsechnyRadky(*this))
        delete row;
}

void TTrenink::PrepocitejHru()
{
    // Summed wide, so that huge minutes give a hugely negative game, which the main window
    // refuses, rather than a wrapped-around positive one.
    qint64 zbytek = FDelka;
    for (const TCviceni *row : radkyMimoHru(*this))
        zbytek -= row->FMinuty;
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
    const int p = int(roundHalfEven(q * 1.875L));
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
    for (const TCviceni *row : vsechnyRadky(*this))
        row->Vykresli(canvas, width, height, y);
}
