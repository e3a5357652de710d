// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"
#include "drill/RinkView.h"
#include "platform/Catalogue.h"

#include <QImage>
#include <QList>
#include <QSize>

class QPainter;

// Draws a drill as the catalogue's portrait picture: the rink to scale, the players of the two
// teams (attackers red circles, defenders blue triangles, goalkeepers yellow squares), the
// coach, cones and balls, and the moves: a pass dashed, a run solid, a run with the ball wavy,
// a shot double, a backward run with bars across, a screen ending in a bar, a turn with a loop and
// a pass through the air dashed and bowed, each with an arrowhead; step numbers in circles, drawn
// as strokes. Texts on the rink and players' labels are set in Liberation Sans, which the
// program installs with itself.
class DrillPicture {
public:
    static constexpr QSize Size = Catalogue::DrawingSize;

    static QImage render(const Drill &drill);
    // Paints the drill on a painter whose coordinates are the picture's pixels (the editor
    // scales it up); the paper under it is the caller's.
    static void paint(QPainter &painter, const Drill &drill);
    // Where the drill's panels lie in the picture.
    static QList<RinkView> views(RinkLayout layout);
    // The blank drawing: an empty rink.
    static QImage renderEmpty();
};
