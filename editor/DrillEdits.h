// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"
#include "editor/ItemRef.h"

#include <QList>
#include <QPointF>
#include <QRectF>

// The editor's changes of a drill, on a copy that becomes one undo step. Every position they
// make stays on the rink.
namespace DrillEdits {

bool exists(const Drill &drill, const ItemRef &item);

ItemRef addMarker(Drill &drill, int panel, const Marker &marker);
ItemRef addZone(Drill &drill, int panel, const QRectF &zone);
ItemRef addMove(Drill &drill, int panel, const Move &move);
ItemRef addCaption(Drill &drill, int panel, const Caption &caption);
void remove(Drill &drill, const ItemRef &item);
// A copy of the item, shifted by the offset (less where the boards are near).
ItemRef duplicate(Drill &drill, const ItemRef &item, const QPointF &offset);

// The same for several items at once; the copies come in the order of the items.
void removeAll(Drill &drill, const QList<ItemRef> &items);
QList<ItemRef> duplicateAll(Drill &drill, const QList<ItemRef> &items, const QPointF &offset);

// A drill of the same rink that holds only the items, each in its panel.
Drill extract(const Drill &drill, const QList<ItemRef> &items);
// Adds every item of the other drill, its rink changed to this one's as setLayout does;
// returns the added items.
QList<ItemRef> paste(Drill &drill, const Drill &items);
// Whether every one of the added items of after repeats an item that before had, in place.
bool repeatsItems(const Drill &before, const Drill &after, const QList<ItemRef> &added);
// Rounds the positions that differ from those of before to the centimetre: small steps added
// up stay short numbers in the file.
void roundChanged(Drill &drill, const Drill &before);
// The items whose every point lies inside the rectangle (in metres) of the panel.
QList<ItemRef> itemsInside(const Drill &drill, int panel, const QRectF &metres);

// The point the item is placed by: a symbol's or queue's first position, a zone's top-left
// corner, a move's start.
QPointF anchor(const Drill &drill, const ItemRef &item);
// Shifts the item by delta, or less so that it stays on the rink. Moves that start or end on a
// symbol that is shifted go with it.
void translate(Drill &drill, const ItemRef &item, const QPointF &delta);
// Shifts the items together by delta, or less so that all of them stay on the rink.
void translateAll(Drill &drill, const QList<ItemRef> &items, const QPointF &delta);

// The points of an item that can be dragged one by one: a move's points, a zone's two
// corners, a queue's two ends. A single symbol has none.
QList<QPointF> handles(const Drill &drill, const ItemRef &item);
void moveHandle(Drill &drill, const ItemRef &item, int handle, const QPointF &to);
// Adds a point to a move after its point index; removes one, keeping at least two.
void insertPoint(Drill &drill, const ItemRef &move, int after, const QPointF &at);
bool removePoint(Drill &drill, const ItemRef &move, int index);

// Changes the rink, keeping every item where it stands on the rink: the lower half of a whole
// rink becomes the second of two halves, and back; the small rink is a whole one at half size. An
// item that crosses the centre line goes whole to the half that holds most of it, moved (or, longer
// than a half, shortened along the rink) just enough to fit; a zone across it is cut in two.
void setLayout(Drill &drill, RinkLayout layout);

} // namespace DrillEdits
