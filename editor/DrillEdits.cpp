// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DrillEdits.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A move starts or ends on a symbol that stands this close, as the drawing decides it.
constexpr double SameSpot = 0.35;

QSizeF length(const Drill &drill)
{
    return panelSize(drill.layout);
}

// The order matters: the first point is the anchor() and the list index is the handle number in
// moveHandle(). The item is not checked here, so callers pass one that exists() accepted or whose
// index they took from the list itself.
QList<QPointF> pointsOf(const Drill &drill, const ItemRef &item)
{
    const Panel &panel = drill.panels[item.panel];
    switch (item.kind) {
    case ItemRef::Kind::Zone:
        return {panel.zones[item.index].topLeft(), panel.zones[item.index].bottomRight()};
    case ItemRef::Kind::Marker: {
        const Marker &marker = panel.markers[item.index];
        if (marker.isQueue())
            return {marker.at, marker.queueEnd};
        return {marker.at};
    }
    case ItemRef::Kind::Move:
        return panel.moves[item.index].points;
    case ItemRef::Kind::Caption:
        return {panel.captions[item.index].at};
    case ItemRef::Kind::None:
        break;
    }
    return {};
}

// The delta, cut so that none of the points leaves the rink.
QPointF limited(const QList<QPointF> &points, const QPointF &delta, const QSizeF &rink)
{
    double left = std::numeric_limits<double>::max();
    double top = left;
    double right = std::numeric_limits<double>::lowest();
    double bottom = right;
    for (const QPointF &p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // Zero stays within both bounds, so a point already past the limit is not pulled back but
    // cannot go further out, and the bounds cannot cross, as std::clamp requires. With the
    // rightmost point 2 m short of the limit, a delta of 5 becomes 2.
    const double dx = std::clamp(delta.x(), std::min(0.0, -OutsideMargin - left),
                                 std::max(0.0, rink.width() + OutsideMargin - right));
    const double dy = std::clamp(delta.y(), std::min(0.0, -OutsideMargin - top),
                                 std::max(0.0, rink.height() + OutsideMargin - bottom));
    return QPointF(dx, dy);
}

// Strictly closer than the limit: 0.2 off in both directions is about 0.28 and counts, 0.3 off in
// both is about 0.42 and does not.
bool near(const QPointF &a, const QPointF &b)
{
    return QLineF(a, b).length() < SameSpot;
}

ItemRef indexed(ItemRef::Kind kind, int panel, qsizetype index)
{
    return ItemRef{kind, panel, int(index)};
}

// The centre line of a whole rink, in metres along y, and so also the shift between the second
// half's positions and the whole rink's.
constexpr double Half = 20.0;

// Applies f to every position of the panel's items.
template <typename F> void forEachPoint(Panel &panel, F f)
{
    for (QRectF &zone : panel.zones) {
        QPointF a = zone.topLeft();
        QPointF b = zone.bottomRight();
        f(a);
        f(b);
        zone = QRectF(a, b).normalized();
    }
    for (Marker &marker : panel.markers) {
        f(marker.at);
        if (marker.isQueue())
            f(marker.queueEnd);
    }
    for (Move &move : panel.moves) {
        for (QPointF &p : move.points)
            f(p);
    }
    for (Caption &caption : panel.captions)
        f(caption.at);
}

// Every position of the drill scaled: the small rink is a whole rink at half its size.
Panel scaled(Panel panel, double factor)
{
    forEachPoint(panel, [=](QPointF &p) { p *= factor; });
    return panel;
}

// The two halves as one whole rink: the second one below the centre line.
Panel joined(const QList<Panel> &halves)
{
    Panel whole = halves.value(0);
    Panel lower = halves.value(1);
    // A point at y 5 in the second half lands at 25 on the whole rink.
    forEachPoint(lower, [](QPointF &p) { p.ry() += Half; });
    whole.zones += lower.zones;
    whole.markers += lower.markers;
    whole.moves += lower.moves;
    whole.captions += lower.captions;
    return whole;
}

// The y positions of the points fitted into a half rink, whose lower end is at top + Half: moved
// as little as they must, shortened only when they span more than a half.
QList<double> fitted(const QList<double> &ys, double top)
{
    // The half with the margin allowed around it. ys must not be empty, since the extremes are
    // read from the list below.
    const double low = top - OutsideMargin;
    const double high = top + Half + OutsideMargin;
    const double least = *std::min_element(ys.begin(), ys.end());
    const double most = *std::max_element(ys.begin(), ys.end());
    QList<double> result;
    // The branch depends on the extremes alone, so all points are treated alike. Shifting one end
    // in cannot push the other out, as the span fits.
    for (const double y : ys) {
        // Longer spans are scaled linearly. Leaving the margin aside, 5 to 35 put into the upper
        // half becomes 0 to 20, and a point at 20 goes to 10. The span exceeds the room here, so
        // the division is not by zero.
        if (most - least > high - low)
            result.append(low + (y - least) * (high - low) / (most - least));
        else if (least < low)
            result.append(y + (low - least));
        else if (most > high)
            result.append(y - (most - high));
        else
            result.append(y);
    }
    return result;
}

// Moves the points of one item into the half that holds most of it, in that half's own
// positions; returns that half, 0 the upper, 1 the lower.
int intoHalf(const QList<QPointF *> &points)
{
    QList<double> ys;
    for (const QPointF *p : points)
        ys.append(p->y());
    const auto [least, most] = std::minmax_element(ys.begin(), ys.end());
    // The middle between the extremes decides, not the number of points; exactly on the centre
    // line means the upper half. Leaving the margin aside, 15 and 27 have their middle at 21, so
    // they go to the lower half, move by 5 to 20 and 32 and are stored as 0 and 12.
    const int half = (*least + *most) / 2 > Half ? 1 : 0;
    const QList<double> fit = fitted(ys, half * Half);
    for (qsizetype i = 0; i < points.size(); ++i)
        points[i]->setY(fit[i] - half * Half);
    return half;
}

// A whole rink as its two halves.
QList<Panel> halves(const Panel &whole)
{
    QList<Panel> result(2);
    for (const QRectF &zone : whole.zones) {
        // Strict on both sides, so a zone that just touches the centre line is not cut. One from
        // 15 to 28 becomes 15 to 20 in the upper half and 0 to 8 in the lower.
        if (zone.top() < Half && zone.bottom() > Half) {
            result[0].zones.append(
                QRectF(QPointF(zone.left(), zone.top()), QPointF(zone.right(), Half)));
            result[1].zones.append(
                QRectF(QPointF(zone.left(), 0), QPointF(zone.right(), zone.bottom() - Half)));
            continue;
        }
        QPointF a = zone.topLeft();
        QPointF b = zone.bottomRight();
        // intoHalf() runs before the argument of append() is evaluated, an order C++17 guarantees,
        // so the rectangle is built from the corners already fitted.
        result[intoHalf({&a, &b})].zones.append(QRectF(a, b).normalized());
    }
    // Taken by value because intoHalf() writes to the points; the changed copy is what gets
    // stored.
    for (Marker marker : whole.markers) {
        QList<QPointF *> points{&marker.at};
        if (marker.isQueue())
            points.append(&marker.queueEnd);
        result[intoHalf(points)].markers.append(marker);
    }
    for (Move move : whole.moves) {
        QList<QPointF *> points;
        for (QPointF &p : move.points)
            points.append(&p);
        result[intoHalf(points)].moves.append(move);
    }
    for (Caption caption : whole.captions)
        result[intoHalf({&caption.at})].captions.append(caption);
    return result;
}

} // namespace

namespace DrillEdits {

// Guards the indexing in the functions below. An ItemRef is a place in a list, not an identity:
// after a removal it may be out of range, which is caught here, or name the neighbour that moved
// up, which is not.
bool exists(const Drill &drill, const ItemRef &item)
{
    if (!item.isValid() || item.panel < 0 || item.panel >= drill.panels.size() || item.index < 0)
        return false;
    const Panel &panel = drill.panels[item.panel];
    switch (item.kind) {
    case ItemRef::Kind::Zone:
        return item.index < panel.zones.size();
    case ItemRef::Kind::Marker:
        return item.index < panel.markers.size();
    case ItemRef::Kind::Move:
        return item.index < panel.moves.size();
    case ItemRef::Kind::Caption:
        return item.index < panel.captions.size();
    case ItemRef::Kind::None:
        break;
    }
    return false;
}

// The add functions do not check the panel index, so the caller passes an existing panel. The new
// item goes to the end, which leaves refs to the others valid.
ItemRef addCaption(Drill &drill, int panel, const Caption &caption)
{
    Caption placed = caption;
    placed.at = clampToRink(placed.at, length(drill));
    drill.panels[panel].captions.append(placed);
    return indexed(ItemRef::Kind::Caption, panel, drill.panels[panel].captions.size() - 1);
}

ItemRef addMarker(Drill &drill, int panel, const Marker &marker)
{
    Marker placed = marker;
    placed.at = clampToRink(placed.at, length(drill));
    if (placed.isQueue())
        placed.queueEnd = clampToRink(placed.queueEnd, length(drill));
    drill.panels[panel].markers.append(placed);
    return indexed(ItemRef::Kind::Marker, panel, drill.panels[panel].markers.size() - 1);
}

// The corners are clamped one by one, so a zone reaching past the edge gets smaller instead of
// moving inwards. They may come in either order, as the stored zone is normalized.
ItemRef addZone(Drill &drill, int panel, const QRectF &zone)
{
    const QRectF placed(clampToRink(zone.topLeft(), length(drill)),
                        clampToRink(zone.bottomRight(), length(drill)));
    drill.panels[panel].zones.append(placed.normalized());
    return indexed(ItemRef::Kind::Zone, panel, drill.panels[panel].zones.size() - 1);
}

ItemRef addMove(Drill &drill, int panel, const Move &move)
{
    Move placed = move;
    for (QPointF &p : placed.points)
        p = clampToRink(p, length(drill));
    drill.panels[panel].moves.append(placed);
    return indexed(ItemRef::Kind::Move, panel, drill.panels[panel].moves.size() - 1);
}

void remove(Drill &drill, const ItemRef &item)
{
    if (!exists(drill, item))
        return;
    Panel &panel = drill.panels[item.panel];
    if (item.kind == ItemRef::Kind::Zone)
        panel.zones.removeAt(item.index);
    else if (item.kind == ItemRef::Kind::Marker)
        panel.markers.removeAt(item.index);
    else if (item.kind == ItemRef::Kind::Caption)
        panel.captions.removeAt(item.index);
    else
        panel.moves.removeAt(item.index);
}

// Gives a default ItemRef when the item does not exist, since duplicateAll() then returns an empty
// list.
ItemRef duplicate(Drill &drill, const ItemRef &item, const QPointF &offset)
{
    return duplicateAll(drill, {item}, offset).value(0);
}

QPointF anchor(const Drill &drill, const ItemRef &item)
{
    if (!exists(drill, item))
        return {};
    return pointsOf(drill, item).value(0);
}

void translate(Drill &drill, const ItemRef &item, const QPointF &delta)
{
    translateAll(drill, {item}, delta);
}

// The first pass gathers the points of all items to cut the delta once, the second applies it; one
// common delta keeps the distances between the items. List each item once, as a repeated one is
// shifted again.
void translateAll(Drill &drill, const QList<ItemRef> &items, const QPointF &delta)
{
    QList<QPointF> points;
    for (const ItemRef &item : items) {
        if (exists(drill, item))
            points += pointsOf(drill, item);
    }
    if (points.isEmpty())
        return;
    const QPointF d = limited(points, delta, length(drill));
    for (const ItemRef &item : items) {
        if (!exists(drill, item))
            continue;
        Panel &panel = drill.panels[item.panel];
        switch (item.kind) {
        case ItemRef::Kind::Zone:
            panel.zones[item.index].translate(d);
            break;
        case ItemRef::Kind::Marker: {
            Marker &marker = panel.markers[item.index];
            if (!marker.isQueue()) {
                // A move that starts or ends on the symbol goes with it, unless it moves itself.
                for (qsizetype m = 0; m < panel.moves.size(); ++m) {
                    // A selected move is shifted by its own entry in items; without this skip its
                    // end could move twice.
                    if (items.contains(indexed(ItemRef::Kind::Move, item.panel, m)))
                        continue;
                    Move &move = panel.moves[m];
                    // Just the two ends are tried, so the points between them stay and the move
                    // bends to follow the symbol.
                    for (QPointF *end : {&move.points.first(), &move.points.last()}) {
                        // Compares with the symbol's old position, so this must come before
                        // marker.at is changed. The end can lie a little off the symbol and was
                        // not counted when the delta was cut, hence its own clamp.
                        if (near(*end, marker.at))
                            *end = clampToRink(*end + d, length(drill));
                    }
                }
            }
            marker.at += d;
            if (marker.isQueue())
                marker.queueEnd += d;
            break;
        }
        case ItemRef::Kind::Move:
            for (QPointF &p : panel.moves[item.index].points)
                p += d;
            break;
        case ItemRef::Kind::Caption:
            panel.captions[item.index].at += d;
            break;
        case ItemRef::Kind::None:
            break;
        }
    }
}

// List each item once: after a removal the next item moves into the freed index, and a repeated
// ref would take that one too.
void removeAll(Drill &drill, const QList<ItemRef> &items)
{
    // The index alone can decide the order, as each panel and kind has its own list. With 1 and 3
    // to remove, taking 1 first would leave the other at 2.
    QList<ItemRef> sorted = items;
    // Later items first, so that the indices of the others stay right.
    std::sort(sorted.begin(), sorted.end(),
              [](const ItemRef &a, const ItemRef &b) { return a.index > b.index; });
    for (const ItemRef &item : sorted)
        remove(drill, item);
}

QList<ItemRef> duplicateAll(Drill &drill, const QList<ItemRef> &items, const QPointF &offset)
{
    QList<ItemRef> copies;
    // Copies are appended, so the indices of the items still to come stay right. An item that does
    // not exist is skipped, which makes the result shorter than the input.
    for (const ItemRef &item : items) {
        if (!exists(drill, item))
            continue;
        Panel &panel = drill.panels[item.panel];
        if (item.kind == ItemRef::Kind::Zone) {
            panel.zones.append(panel.zones[item.index]);
            copies.append(indexed(item.kind, item.panel, panel.zones.size() - 1));
        } else if (item.kind == ItemRef::Kind::Marker) {
            panel.markers.append(panel.markers[item.index]);
            copies.append(indexed(item.kind, item.panel, panel.markers.size() - 1));
        } else if (item.kind == ItemRef::Kind::Caption) {
            panel.captions.append(panel.captions[item.index]);
            copies.append(indexed(item.kind, item.panel, panel.captions.size() - 1));
        } else {
            panel.moves.append(panel.moves[item.index]);
            copies.append(indexed(item.kind, item.panel, panel.moves.size() - 1));
        }
    }
    translateAll(drill, copies, offset);
    return copies;
}

Drill extract(const Drill &drill, const QList<ItemRef> &items)
{
    // Copying the whole drill first keeps its layout, its texts and the number of panels; the
    // panels are then emptied and refilled.
    Drill part = drill;
    for (Panel &panel : part.panels)
        panel = Panel();
    for (const ItemRef &item : items) {
        if (!exists(drill, item))
            continue;
        const Panel &from = drill.panels[item.panel];
        Panel &to = part.panels[item.panel];
        if (item.kind == ItemRef::Kind::Zone)
            to.zones.append(from.zones[item.index]);
        else if (item.kind == ItemRef::Kind::Marker)
            to.markers.append(from.markers[item.index]);
        else if (item.kind == ItemRef::Kind::Caption)
            to.captions.append(from.captions[item.index]);
        else
            to.moves.append(from.moves[item.index]);
    }
    return part;
}

QList<ItemRef> paste(Drill &drill, const Drill &items)
{
    Drill placed = items;
    placed.panels.resize(panelCount(placed.layout));
    // Converts the copy, so the target keeps its own layout. An item at (5, 10) of a small rink is
    // added at (10, 20) of a whole one.
    setLayout(placed, drill.layout);
    QList<ItemRef> added;
    for (qsizetype p = 0; p < placed.panels.size() && p < drill.panels.size(); ++p) {
        const int panel = int(p);
        for (const QRectF &zone : std::as_const(placed.panels[p].zones))
            added.append(addZone(drill, panel, zone));
        for (const Marker &marker : std::as_const(placed.panels[p].markers))
            added.append(addMarker(drill, panel, marker));
        for (const Move &move : std::as_const(placed.panels[p].moves))
            added.append(addMove(drill, panel, move));
        for (const Caption &caption : std::as_const(placed.panels[p].captions))
            added.append(addCaption(drill, panel, caption));
    }
    return added;
}

// Looks for an equal item in the same panel and list at whatever index, as pasting on top of the
// source gives. An empty list of added items counts as repeating.
bool repeatsItems(const Drill &before, const Drill &after, const QList<ItemRef> &added)
{
    return std::all_of(added.begin(), added.end(), [&](const ItemRef &item) {
        if (!exists(after, item) || item.panel >= before.panels.size())
            return false;
        const Panel &was = before.panels[item.panel];
        const Panel &now = after.panels[item.panel];
        switch (item.kind) {
        case ItemRef::Kind::Zone:
            return was.zones.contains(now.zones[item.index]);
        case ItemRef::Kind::Marker:
            return was.markers.contains(now.markers[item.index]);
        case ItemRef::Kind::Move:
            return was.moves.contains(now.moves[item.index]);
        case ItemRef::Kind::Caption:
            return was.captions.contains(now.captions[item.index]);
        case ItemRef::Kind::None:
            break;
        }
        return false;
    });
}

// Pairs items by index, so both drills need the same order; items past the end of a list in before
// are left unrounded. Qt compares positions approximately, so mere floating-point noise does not
// count as a change.
void roundChanged(Drill &drill, const Drill &before)
{
    // Two decimals of a metre: 12.3456 goes through 1234.56 and 1235 to 12.35.
    const auto round = [](QPointF &p) {
        p = QPointF(std::round(p.x() * 100) / 100, std::round(p.y() * 100) / 100);
    };
    for (qsizetype i = 0; i < drill.panels.size() && i < before.panels.size(); ++i) {
        Panel &panel = drill.panels[i];
        const Panel &was = before.panels[i];
        for (qsizetype z = 0; z < panel.zones.size(); ++z) {
            if (z < was.zones.size() && panel.zones[z] != was.zones[z]) {
                QPointF a = panel.zones[z].topLeft();
                QPointF b = panel.zones[z].bottomRight();
                round(a);
                round(b);
                panel.zones[z] = QRectF(a, b);
            }
        }
        for (qsizetype m = 0; m < panel.markers.size() && m < was.markers.size(); ++m) {
            Marker &marker = panel.markers[m];
            if (marker.at != was.markers[m].at)
                round(marker.at);
            if (marker.queueEnd != was.markers[m].queueEnd)
                round(marker.queueEnd);
        }
        for (qsizetype c = 0; c < panel.captions.size() && c < was.captions.size(); ++c) {
            if (panel.captions[c].at != was.captions[c].at)
                round(panel.captions[c].at);
        }
        for (qsizetype m = 0; m < panel.moves.size() && m < was.moves.size(); ++m) {
            QList<QPointF> &points = panel.moves[m].points;
            for (qsizetype p = 0; p < points.size() && p < was.moves[m].points.size(); ++p) {
                if (points[p] != was.moves[m].points[p])
                    round(points[p]);
            }
        }
    }
}

// Gives an empty list for a panel that does not exist. The result has zones first, then markers,
// moves and captions, each in list order.
QList<ItemRef> itemsInside(const Drill &drill, int panel, const QRectF &metres)
{
    QList<ItemRef> inside;
    if (panel < 0 || panel >= drill.panels.size())
        return inside;
    const Panel &p = drill.panels[panel];
    const auto add = [&](ItemRef::Kind kind, qsizetype count) {
        for (qsizetype i = 0; i < count; ++i) {
            const ItemRef item = indexed(kind, panel, i);
            const QList<QPointF> points = pointsOf(drill, item);
            // contains() counts a point on the edge as inside, but a rectangle without width or
            // height holds nothing.
            if (std::all_of(points.begin(), points.end(),
                            [&](const QPointF &point) { return metres.contains(point); }))
                inside.append(item);
        }
    };
    add(ItemRef::Kind::Zone, p.zones.size());
    add(ItemRef::Kind::Marker, p.markers.size());
    add(ItemRef::Kind::Move, p.moves.size());
    add(ItemRef::Kind::Caption, p.captions.size());
    return inside;
}

// An item with one point is moved whole, so it gets no handles; moveHandle() takes its valid range
// from the size of this list.
QList<QPointF> handles(const Drill &drill, const ItemRef &item)
{
    if (!exists(drill, item))
        return {};
    const QList<QPointF> points = pointsOf(drill, item);
    return points.size() > 1 ? points : QList<QPointF>();
}

void moveHandle(Drill &drill, const ItemRef &item, int handle, const QPointF &to)
{
    if (!exists(drill, item) || handle < 0 || handle >= handles(drill, item).size())
        return;
    const QPointF p = clampToRink(to, length(drill));
    Panel &panel = drill.panels[item.panel];
    switch (item.kind) {
    case ItemRef::Kind::Zone: {
        QRectF &zone = panel.zones[item.index];
        // The opposite corner stays put. Dragged past it, the corners change roles: handle 0 of a
        // zone from (2, 2) to (6, 6) taken to (8, 8) gives (6, 6) to (8, 8), where the dragged
        // corner is handle 1.
        const QPointF other = handle == 0 ? zone.bottomRight() : zone.topLeft();
        zone = QRectF(p, other).normalized();
        break;
    }
    case ItemRef::Kind::Marker:
        (handle == 0 ? panel.markers[item.index].at : panel.markers[item.index].queueEnd) = p;
        break;
    case ItemRef::Kind::Move:
        panel.moves[item.index].points[handle] = p;
        break;
    case ItemRef::Kind::Caption:
    case ItemRef::Kind::None:
        break;
    }
}

void insertPoint(Drill &drill, const ItemRef &move, int after, const QPointF &at)
{
    if (!exists(drill, move) || move.kind != ItemRef::Kind::Move)
        return;
    QList<QPointF> &points = drill.panels[move.panel].moves[move.index].points;
    // Keeps the new point between the ends. With three points, after 0 inserts at 1, while after 2
    // would append at 3 and is cut to 2. The move needs at least two points, or the bounds of the
    // clamp would cross.
    points.insert(std::clamp<qsizetype>(after + 1, 1, points.size() - 1),
                  clampToRink(at, length(drill)));
}

bool removePoint(Drill &drill, const ItemRef &move, int index)
{
    if (!exists(drill, move) || move.kind != ItemRef::Kind::Move)
        return false;
    QList<QPointF> &points = drill.panels[move.panel].moves[move.index].points;
    // An end may be removed too, its neighbour then becoming the new start or finish. False tells
    // the caller that the drill is unchanged.
    if (points.size() <= 2 || index < 0 || index >= points.size())
        return false;
    points.removeAt(index);
    return true;
}

// A real change rebuilds panels and indices, so refs taken before are no longer valid. Going back
// does not undo it: a zone cut in two stays two zones, and an item moved off the centre line stays
// moved.
void setLayout(Drill &drill, RinkLayout layout)
{
    if (layout == drill.layout)
        return;
    // Through the whole rink: the small rink is one at half its size.
    Panel whole =
        drill.layout == RinkLayout::TwoHalves ? joined(drill.panels) : drill.panels.value(0);
    if (drill.layout == RinkLayout::Small)
        whole = scaled(whole, 2.0);
    // Set after whole is complete, since the steps above read the old layout.
    drill.layout = layout;
    // A point at y 5 in the second of two halves is at 25 in whole, stays there on a full rink and
    // becomes 12.5 on the small one.
    if (layout == RinkLayout::Full)
        drill.panels = {whole};
    else if (layout == RinkLayout::Small)
        drill.panels = {scaled(whole, 0.5)};
    else
        drill.panels = halves(whole);
}

} // namespace DrillEdits
