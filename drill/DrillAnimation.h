// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"

#include <QList>

// A drill played step by step: the moves of the first step number drawn along their paths,
// then those of the next, each over one unit of time; players go along their runs, and a ball
// goes with the pass, shot or dribble that starts at it. Moves without a number stand from the
// start, as the setting of the drill.
class DrillAnimation {
public:
    explicit DrillAnimation(const Drill &drill);

    // The numbered steps, in the order of their numbers; the animation lasts one unit each.
    int stepCount() const { return int(m_orders.size()); }
    double duration() const { return stepCount(); }

    // The drill as it stands after time units: the steps before it done, the current one drawn
    // part way, the later ones not yet. A step's number shows once its moves are drawn whole.
    Drill at(double time) const;

private:
    Drill m_drill;
    QList<int> m_orders;
};
