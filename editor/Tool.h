// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"

#include <QList>
#include <QString>

// What a click on the rink does: select and move, place a symbol, a queue, a zone or a text, or
// draw a move of one kind.
enum class Tool {
    Select,
    Attacker,
    Defender,
    DefenderUp,
    Goalkeeper,
    Coach,
    Cone,
    Ball,
    Balls,
    Queue,
    Zone,
    Caption,
    Pass,
    Run,
    Dribble,
    Shot,
    BackwardRun,
    Screen,
    Turn,
    AirPass,
};

namespace Tools {

QList<Tool> all();
// The palette's label, and the undo text of what it adds.
QString label(Tool tool);
QString addedText(Tool tool);
// The hint shown while the tool is chosen.
QString hint(Tool tool);

bool placesMarker(Tool tool); // a symbol or a queue
bool drawsMove(Tool tool);
MoveKind moveKind(Tool tool);
// A symbol, or a queue of three, standing at the point.
Marker marker(Tool tool, const QPointF &at);

} // namespace Tools
