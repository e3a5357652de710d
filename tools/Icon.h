// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The program's icon, a ball with holes and a stick on a rounded blue square, drawn for one
// size; the smaller sizes leave out detail that would only blur.
class Icon {
public:
    static QImage render(int size);
    // The drill editor's icon: a rink from above with a player and the arrow of a run.
    static QImage renderEditor(int size);
};
