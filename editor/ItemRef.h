// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One item of a drill: a zone, a symbol (or queue), a move or a text, by its panel and its place
// in that panel's list of its kind.
struct ItemRef {
    enum class Kind { None, Zone, Marker, Move, Caption };

    Kind kind = Kind::None;
    int panel = -1;
    int index = -1;

    bool isValid() const { return kind != Kind::None; }
    friend bool operator==(const ItemRef &, const ItemRef &) = default;
};
