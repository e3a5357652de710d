#pragma once

#include "Drill.h"

#include <QImage>
#include <QSize>

// Draws a drill as the catalogue's portrait picture: the rink to scale, the players of the two
// teams (attackers red circles, defenders blue triangles, goalkeepers yellow squares), the
// coach, cones and balls, and the moves: a pass dashed, a run solid, a run with the ball wavy,
// a shot double, each with an arrowhead. No text is drawn, so a drawing does not depend on the
// fonts of the machine it is made on.
class DrillPicture {
public:
    static constexpr QSize Size{240, 450};

    static QImage render(const Drill &drill);
    // The blank drawing: an empty rink.
    static QImage renderEmpty();
};
