// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Tool.h"

namespace {

// A new queue: three symbols in a line down the rink, as players wait for their turn.
constexpr double QueueLength = 2.4;
constexpr int QueueCount = 3;

} // namespace

namespace Tools {

// Written out by hand, so a tool added to the enum has to be added here as well. The order of this
// list has no bearing on placesMarker and drawsMove, which compare enum values.
QList<Tool> all()
{
    return {Tool::Select, Tool::Attacker,    Tool::Defender, Tool::DefenderUp, Tool::Goalkeeper,
            Tool::Coach,  Tool::Cone,        Tool::Ball,     Tool::Balls,      Tool::Queue,
            Tool::Zone,   Tool::Caption,     Tool::Pass,     Tool::Run,        Tool::Dribble,
            Tool::Shot,   Tool::BackwardRun, Tool::Screen,   Tool::Turn,       Tool::AirPass};
}

QString label(Tool tool)
{
    // There is no default, so a compiler that warns about unhandled enum values can point at a
    // tool without a label.
    switch (tool) {
    case Tool::Select:
        return QStringLiteral("Výběr");
    case Tool::Attacker:
        return QStringLiteral("Náš hráč (červený)");
    case Tool::Defender:
        return QStringLiteral("Soupeř (modrý)");
    case Tool::DefenderUp:
        return QStringLiteral("Soupeř nahoru");
    case Tool::Goalkeeper:
        return QStringLiteral("Brankář");
    case Tool::Coach:
        return QStringLiteral("Trenér");
    case Tool::Cone:
        return QStringLiteral("Kužel");
    case Tool::Ball:
        return QStringLiteral("Míček");
    case Tool::Balls:
        return QStringLiteral("Míčky");
    case Tool::Queue:
        return QStringLiteral("Řada hráčů");
    case Tool::Zone:
        return QStringLiteral("Zóna");
    case Tool::Pass:
        return QStringLiteral("Přihrávka");
    case Tool::Run:
        return QStringLiteral("Běh bez míčku");
    case Tool::Dribble:
        return QStringLiteral("Vedení míčku");
    case Tool::Shot:
        return QStringLiteral("Střela");
    case Tool::Caption:
        return QStringLiteral("Text");
    case Tool::BackwardRun:
        return QStringLiteral("Couvání");
    case Tool::Screen:
        return QStringLiteral("Clona");
    case Tool::Turn:
        return QStringLiteral("Otočka");
    case Tool::AirPass:
        return QStringLiteral("Přihrávka vzduchem");
    }
    return {};
}

QString addedText(Tool tool)
{
    // The label is lowered because it follows a colon: Tool::Cone gives "Přidat: kužel".
    return QStringLiteral("Přidat: %1").arg(label(tool).toLower());
}

QString hint(Tool tool)
{
    // Select, the moves, Zone and Caption each return their own text; whatever is left gets the
    // closing one about clicking or dragging from the palette, so a new tool that works otherwise
    // needs a branch before it.
    if (tool == Tool::Select)
        return QStringLiteral("Klepnutím vyberte prvek a táhněte jím; u pohybu táhněte jeho body, "
                              "dvojklik na čáru přidá bod, dvojklik na bod ho odebere.");
    if (drawsMove(tool))
        return QStringLiteral("Klepejte body pohybu (%1), dokončete dvojklikem nebo klávesou "
                              "Enter; Esc kreslení zruší. Číslice dají vybranému pohybu "
                              "číslo kroku (1–20).")
            .arg(label(tool).toLower());
    if (tool == Tool::Zone)
        return QStringLiteral("Táhněte přes hřiště: vznikne zóna. Esc: zpět na výběr.");
    if (tool == Tool::Caption)
        return QStringLiteral("Klepněte do hřiště: přidá se text, který pak napíšete vpravo a "
                              "zvolíte mu velikost. Esc: zpět na výběr.");
    return QStringLiteral("Klepněte do hřiště (nebo sem prvek přetáhněte z palety): přidá se %1. "
                          "Esc: zpět na výběr.")
        .arg(label(tool).toLower());
}

bool placesMarker(Tool tool)
{
    // Rests on the order in which Tool declares its values: both ends count, and a tool declared
    // between Attacker and Queue is taken for a marker.
    return tool >= Tool::Attacker && tool <= Tool::Queue;
}

bool drawsMove(Tool tool)
{
    // Open at the top: each tool declared from Pass onwards counts as a move. A new tool that
    // draws no move must therefore be declared before Pass.
    return tool >= Tool::Pass;
}

MoveKind moveKind(Tool tool)
{
    switch (tool) {
    case Tool::Pass:
        return MoveKind::Pass;
    case Tool::Dribble:
        return MoveKind::Dribble;
    case Tool::Shot:
        return MoveKind::Shot;
    case Tool::BackwardRun:
        return MoveKind::BackwardRun;
    case Tool::Screen:
        return MoveKind::Screen;
    case Tool::Turn:
        return MoveKind::Turn;
    case Tool::AirPass:
        return MoveKind::AirPass;
    // Serves Tool::Run, but also any tool without a case, so a new move tool left out above would
    // quietly become a run. The result means something only where drawsMove is true.
    default:
        return MoveKind::Run;
    }
}

Marker marker(Tool tool, const QPointF &at)
{
    switch (tool) {
    case Tool::Defender:
        return Marker::single(Shape::Defender, at);
    case Tool::DefenderUp:
        // Same shape as Defender; only the last argument tells the two apart.
        return Marker::single(Shape::Defender, at, true);
    case Tool::Goalkeeper:
        return Marker::single(Shape::Goalkeeper, at);
    case Tool::Coach:
        return Marker::single(Shape::Coach, at);
    case Tool::Cone:
        return Marker::single(Shape::Cone, at);
    case Tool::Ball:
        return Marker::single(Shape::Ball, at);
    case Tool::Balls:
        return Marker::single(Shape::Balls, at);
    case Tool::Queue: {
        // A queue is an Attacker marker with a count and an end point. Placed at (10, 5), it holds
        // 3 symbols and its queueEnd is (10, 7.4).
        Marker queue = Marker::single(Shape::Attacker, at);
        queue.count = QueueCount;
        queue.queueEnd = at + QPointF(0, QueueLength);
        return queue;
    }
    // Tool::Attacker lands here, and so does a tool that places no marker, so ask placesMarker
    // first.
    default:
        return Marker::single(Shape::Attacker, at);
    }
}

} // namespace Tools
