// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DrillCanvas.h"

#include "drill/DrillPicture.h"
#include "drill/Palette.h"
#include "drill/Polyline.h"
#include "editor/DrillClipboard.h"
#include "editor/DrillDocument.h"
#include "editor/DrillEdits.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

// Distances in pixels of the catalogue picture, at which the mouse catches an item.
constexpr double SymbolReach = 8.0;
// itemAt() adds 2 / zoom to this, so a thin line stays easy to hit when the picture is small: at
// zoom 0.5 the reach is 4 + 4 = 8 picture pixels, at zoom 4 it is 4.5.
constexpr double MoveReach = 4.0;
// In pixels of the screen: a handle's size and reach.
constexpr double HandleSize = 7.0;
constexpr double HandleReach = 7.0;
// A move's end joins a symbol or another move's end this close, in metres.
constexpr double AttachReach = 0.7;
// A zone dragged smaller than this becomes one of the default size around the click.
constexpr double SmallestZone = 0.5;
constexpr double DefaultZone = 4.0;
// In metres. It also shifts pasted items that would land exactly on their originals.
const QPointF DuplicateOffset(1.0, 1.0);

const QColor SelectionColour(0x00, 0x8c, 0xff);
const QColor GridColour(0x30, 0x50, 0x70, 40);
// In metres. Snapping, the painted grid and the Shift nudge all use this one value, so the lines
// drawn are the positions snapped to.
constexpr double GridStep = 0.5;
// An arrow key moves the chosen items this far, with Shift by one step of the grid.
constexpr double NudgeStep = 0.1;
// Two digits typed within this many milliseconds are one step number.
constexpr qint64 DigitPause = 1000;

// Gives a null point for a key that is not an arrow, which keyPressEvent() takes as "not a nudge".
// Up is negative y: Shift with Up gives (0, -0.5).
QPointF nudgeStep(int key, Qt::KeyboardModifiers modifiers)
{
    const double step = modifiers & Qt::ShiftModifier ? GridStep : NudgeStep;
    switch (key) {
    case Qt::Key_Left:
        return {-step, 0};
    case Qt::Key_Right:
        return {step, 0};
    case Qt::Key_Up:
        return {0, -step};
    case Qt::Key_Down:
        return {0, step};
    default:
        return {};
    }
}

// Projects p on the line through a and b and keeps the foot within the segment by clamping t. For
// a = (0, 0), b = (10, 0) and p = (3, 4), t is 30 / 100 = 0.3 and the distance 4; for p = (-3, 4),
// t is clamped to 0 and the distance is 5. When a equals b, t is set to 0 to avoid dividing by
// zero.
double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double squared = QPointF::dotProduct(ab, ab);
    const double t =
        squared == 0 ? 0.0 : std::clamp(QPointF::dotProduct(p - a, ab) / squared, 0.0, 1.0);
    return QLineF(p, a + ab * t).length();
}

// An empty path is infinitely far, so no reach ever catches it; a path of one point is measured to
// that point, since the loop then has no segment to visit.
double distanceToPath(const QPointF &p, const QList<QPointF> &path)
{
    double best = path.isEmpty() ? INFINITY : QLineF(p, path.first()).length();
    for (qsizetype i = 0; i + 1 < path.size(); ++i)
        best = std::min(best, distanceToSegment(p, path[i], path[i + 1]));
    return best;
}

// The line of a move in picture pixels, as the drawing runs it (before trimming).
QList<QPointF> moveLine(const RinkView &view, const Move &move)
{
    QList<QPointF> points;
    for (const QPointF &p : move.points)
        points.append(view.map(p));
    return (followsCurve(move.kind) ? Polyline::smooth(points) : Polyline::straight(points))
        .points();
}

QRectF zoneRect(const RinkView &view, const QRectF &zone)
{
    return QRectF(view.map(zone.topLeft()), view.map(zone.bottomRight())).normalized();
}

// About where a text lies in the picture, for the mouse to catch it.
QRectF captionRect(const RinkView &view, const Caption &caption)
{
    const double height = 8.0 + 4.0 * int(caption.size);
    // An estimate from the number of characters, without font metrics. With a height of 12, five
    // characters give 0.62 * 12 * 5 = 37.2 pixels; a single one would give 7.44 and is widened to
    // 12, so that a short text can still be caught.
    const double width = std::max(height, 0.62 * height * double(caption.text.size()));
    return QRectF(view.map(caption.at) - QPointF(width / 2, height / 2), QSizeF(width, height));
}

// The words complete undo texts such as "Smazat %1". A marker is looked up in the drill without a
// check, so the item must exist there: call this before removing it.
QString itemName(const Drill &drill, const ItemRef &item)
{
    switch (item.kind) {
    case ItemRef::Kind::Zone:
        return QStringLiteral("zónu");
    case ItemRef::Kind::Move:
        return QStringLiteral("pohyb");
    case ItemRef::Kind::Caption:
        return QStringLiteral("text");
    case ItemRef::Kind::Marker:
        return drill.panels[item.panel].markers[item.index].isQueue() ? QStringLiteral("řadu")
                                                                      : QStringLiteral("značku");
    case ItemRef::Kind::None:
        break;
    }
    return {};
}

} // namespace

const char *const DrillCanvas::ToolMimeType = "application/x-kalimor-tool";

DrillCanvas::DrillCanvas(DrillDocument &document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
{
    setFocusPolicy(Qt::StrongFocus);
    // Move events are needed with no button held too, as the line to the mouse follows it between
    // the clicks that draw a move.
    setMouseTracking(true);
    setAcceptDrops(true);
    // Qt then does not clear the background, so each paint has to cover the whole widget;
    // paintDrill() and the cached image both do.
    setAttribute(Qt::WA_OpaquePaintEvent);
    updateSize();
    connect(&m_document, &DrillDocument::changed, this, [this] {
        m_cacheValid = false;
        // The chosen items are held as indices, which an undo can leave pointing past the end. If
        // one of them is gone the whole selection is dropped. During a drag the check is skipped,
        // since a newly placed item exists only in m_live until the drag ends.
        if (!m_live && !std::all_of(m_selected.begin(), m_selected.end(), [this](const ItemRef &i) {
                return DrillEdits::exists(m_document.drill(), i);
            }))
            select({});
        // paintDrill() indexes the panels with m_drawingPanel, so a half-drawn move cannot outlive
        // its panel.
        if (m_drawing && m_drawingPanel >= m_document.drill().panels.size())
            cancelMove();
        update();
    });
    connect(&m_document, &DrillDocument::replaced, this, [this] {
        cancelMove();
        select({});
        // Another drill is drawn anew, not with the tool last used on the one before.
        setTool(Tool::Select);
    });
}

void DrillCanvas::setTool(Tool tool)
{
    if (tool == m_tool)
        return;
    // A half-drawn move is dropped, not finished: it has the old tool's kind, while finishMove()
    // takes the undo text from the current tool.
    cancelMove();
    m_tool = tool;
    setCursor(tool == Tool::Select ? Qt::ArrowCursor : Qt::CrossCursor);
    emit toolChanged(tool);
}

void DrillCanvas::setSnap(bool snap)
{
    m_snap = snap;
    update();
}

void DrillCanvas::setZoom(double zoom)
{
    const double limited = std::clamp(zoom, MinZoom, MaxZoom);
    // Compared after clamping, so turning the wheel further at either limit neither repaints nor
    // emits a signal.
    if (limited == m_zoom)
        return;
    m_zoom = limited;
    m_cacheValid = false;
    updateSize();
    update();
    emit zoomChanged(m_zoom);
}

void DrillCanvas::updateSize()
{
    setFixedSize(sizeHint());
}

QSize DrillCanvas::sizeHint() const
{
    // Rounded up, so that a fractional size does not cut off the last row or column of the
    // picture.
    return QSize(int(std::ceil(DrillPicture::Size.width() * m_zoom)),
                 int(std::ceil(DrillPicture::Size.height() * m_zoom)));
}

ItemRef DrillCanvas::selection() const
{
    return m_selected.size() == 1 ? m_selected.first() : ItemRef();
}

// An invalid item clears the selection, which is what select({}) is used for.
void DrillCanvas::select(const ItemRef &item)
{
    selectItems(item.isValid() ? QList<ItemRef>{item} : QList<ItemRef>());
}

void DrillCanvas::selectItems(const QList<ItemRef> &items)
{
    if (items == m_selected)
        return;
    m_selected = items;
    // Nudges of other items are another undo step.
    m_document.endMerge();
    // The cache stays valid: the selection is painted over the cached drawing and is not part of
    // it.
    update();
    emit selectionChanged();
}

// What is on screen: a playback frame goes before a drag in progress, and that before the
// document. The reference may point into m_playback or m_live, so it must not be kept across a
// change of either.
const Drill &DrillCanvas::shown() const
{
    if (m_playback)
        return *m_playback;
    return m_live ? *m_live : m_document.drill();
}

void DrillCanvas::showPlayback(const std::optional<Drill> &frame)
{
    // Only the first frame ends the editing under way: a half-drawn move is lost, but a drag is
    // committed. This has to come before m_playback is set, because shown(), and with it the
    // mapping of a rubber band, would then use the frame instead of the edited drill.
    if (frame && !m_playback) {
        cancelMove();
        finishDrag();
    }
    m_playback = frame;
    m_cacheValid = false;
    update();
}

QList<RinkView> DrillCanvas::views() const
{
    return DrillPicture::views(shown().layout);
}

// Picks the panel nearest by height alone and does not look at the horizontal distance. With
// panels spanning 0 to 100 and 120 to 220, a mouse at 115 is 15 from the first and 5 from the
// second, and gets the second. A tie goes to the earlier panel. Even a point beside the rink gives
// a spot, moved onto the rink by spotIn().
DrillCanvas::Spot DrillCanvas::spotAt(const QPointF &widget) const
{
    const QPointF picture = picturePoint(widget);
    const QList<RinkView> panels = views();
    int nearest = 0;
    double best = INFINITY;
    for (qsizetype i = 0; i < panels.size(); ++i) {
        const QRectF bounds = panels[i].bounds();
        const double off =
            std::max({0.0, bounds.top() - picture.y(), picture.y() - bounds.bottom()});
        if (off < best) {
            best = off;
            nearest = int(i);
        }
    }
    return spotIn(nearest, widget);
}

// Keeps to the given panel wherever the mouse is, so a drag or a move being drawn stops at the
// edge of its rink instead of jumping to the next panel.
DrillCanvas::Spot DrillCanvas::spotIn(int panel, const QPointF &widget) const
{
    const RinkView view = views()[std::clamp<qsizetype>(panel, 0, views().size() - 1)];
    return Spot{panel, clampToRink(view.unmap(picturePoint(widget)), view.size())};
}

QPointF DrillCanvas::snapped(const QPointF &metres) const
{
    // Off the grid, positions are kept to the centimetre: the files stay short and readable.
    const double step = m_snap ? GridStep : 0.01;
    // On the grid 3.3 becomes round(6.6) * 0.5 = 3.5 and 3.2 becomes 3.0; off it 3.456 becomes
    // 3.46.
    const QPointF rounded(std::round(metres.x() / step) * step,
                          std::round(metres.y() / step) * step);
    // Clamped after the rounding, which could itself carry a point past the boards.
    return clampToRink(rounded, panelSize(shown().layout));
}

// The first match in list order wins, not the nearest, and symbols go before the ends of moves. A
// match is returned exactly and not snapped, so that joined items share the same coordinates even
// off the grid. A move still being drawn is not in shown(), so its own points are no candidates.
QPointF DrillCanvas::attached(const Spot &spot) const
{
    const Panel &panel = shown().panels[spot.panel];
    for (const Marker &symbol : panel.symbols()) {
        if (QLineF(symbol.at, spot.metres).length() < AttachReach)
            return symbol.at;
    }
    for (const Move &move : panel.moves) {
        // Relies on each stored move having at least one point; finishMove() adds none with fewer
        // than two.
        for (const QPointF &end : {move.points.first(), move.points.last()}) {
            if (QLineF(end, spot.metres).length() < AttachReach)
                return end;
        }
    }
    return snapped(spot.metres);
}

// Searches from small items to large: markers, captions, moves, then zones, so that a symbol
// standing in a zone can still be clicked. Within a kind the lists are searched from the end, so
// of two overlapping items the later one is caught. Distances are compared in picture pixels.
ItemRef DrillCanvas::itemAt(const Spot &spot) const
{
    const Panel &panel = shown().panels[spot.panel];
    const RinkView view = views()[spot.panel];
    const QPointF p = view.map(spot.metres);
    for (qsizetype i = panel.markers.size() - 1; i >= 0; --i) {
        for (const Marker &symbol : panel.markers[i].symbols()) {
            if (QLineF(view.map(symbol.at), p).length() <= SymbolReach)
                return ItemRef{ItemRef::Kind::Marker, spot.panel, int(i)};
        }
    }
    for (qsizetype i = panel.captions.size() - 1; i >= 0; --i) {
        if (captionRect(view, panel.captions[i]).contains(p))
            return ItemRef{ItemRef::Kind::Caption, spot.panel, int(i)};
    }
    for (qsizetype i = panel.moves.size() - 1; i >= 0; --i) {
        if (distanceToPath(p, moveLine(view, panel.moves[i])) <= MoveReach + 2 / m_zoom)
            return ItemRef{ItemRef::Kind::Move, spot.panel, int(i)};
    }
    for (qsizetype i = panel.zones.size() - 1; i >= 0; --i) {
        if (zoneRect(view, panel.zones[i]).contains(p))
            return ItemRef{ItemRef::Kind::Zone, spot.panel, int(i)};
    }
    return {};
}

// The index of the chosen item's handle under the mouse, or -1. Several chosen items make
// selection() none, so handles belong to a single item only.
int DrillCanvas::handleAt(const QPointF &widget) const
{
    const ItemRef item = selection();
    const QList<QPointF> handles = DrillEdits::handles(shown(), item);
    if (handles.isEmpty())
        return -1;
    const RinkView view = views()[item.panel];
    for (qsizetype i = handles.size() - 1; i >= 0; --i) {
        // Compared in widget pixels, unlike itemAt(), because handles are painted at the same size
        // on the screen at every zoom.
        if (QLineF(view.map(handles[i]) * m_zoom, widget).length() <= HandleReach)
            return int(i);
    }
    return -1;
}

// The stretch between two of the move's points nearest to the mouse, by its first point.
int DrillCanvas::segmentAt(const Drill &drill, const ItemRef &move, const QPointF &widget) const
{
    const RinkView view = views()[move.panel];
    const QList<QPointF> &points = drill.panels[move.panel].moves[move.index].points;
    const QPointF p = picturePoint(widget);
    int best = 0;
    double bestDistance = INFINITY;
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        // Measured to the straight stretches between the points even when the move is drawn as a
        // curve, since the result is an index into those points.
        const double d = distanceToSegment(p, view.map(points[i]), view.map(points[i + 1]));
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

QPoint DrillCanvas::widgetPoint(int panel, const QPointF &metres) const
{
    return (views()[panel].map(metres) * m_zoom).toPoint();
}

void DrillCanvas::selectAll()
{
    QList<ItemRef> items;
    // Spans -100 to 200 metres both ways, far beyond a rink, so that itemsInside() leaves nothing
    // out.
    const QRectF everywhere(-100, -100, 300, 300);
    for (qsizetype panel = 0; panel < m_document.drill().panels.size(); ++panel)
        items += DrillEdits::itemsInside(m_document.drill(), int(panel), everywhere);
    selectItems(items);
}

void DrillCanvas::deleteSelection()
{
    if (m_selected.isEmpty())
        return;
    Drill drill = m_document.drill();
    // Worded before the removal, as itemName() reads the item from the drill.
    const QString text = m_selected.size() == 1
                             ? QStringLiteral("Smazat %1").arg(itemName(drill, m_selected.first()))
                             : QStringLiteral("Smazat vybrané prvky");
    DrillEdits::removeAll(drill, m_selected);
    // Cleared before the document changes. Removing items shifts the indices after them, so an old
    // reference could still exist but name a different item.
    select({});
    m_document.change(text, drill);
}

void DrillCanvas::duplicateSelection()
{
    if (m_selected.isEmpty())
        return;
    Drill drill = m_document.drill();
    const QString text =
        m_selected.size() == 1
            ? QStringLiteral("Duplikovat %1").arg(itemName(drill, m_selected.first()))
            : QStringLiteral("Duplikovat vybrané prvky");
    const QList<ItemRef> copies = DrillEdits::duplicateAll(drill, m_selected, DuplicateOffset);
    m_document.change(text, drill);
    // Chosen only after the change: until then the copies are not in the document, and the handler
    // of changed() would drop the selection.
    selectItems(copies);
}

void DrillCanvas::nudge(const QPointF &metres)
{
    // A drag works on its own copy of the drill and commits that at its end, which would overwrite
    // a nudge made meanwhile.
    if (m_selected.isEmpty() || m_drag != Drag::None)
        return;
    Drill drill = m_document.drill();
    DrillEdits::translateAll(drill, m_selected, metres);
    DrillEdits::roundChanged(drill, m_document.drill());
    // Nudge lets consecutive shifts merge into one undo step, until selectItems() ends the
    // merging.
    m_document.change(QStringLiteral("Posunout"), drill, DrillDocument::Merge::Nudge);
}

void DrillCanvas::copySelection()
{
    if (!m_selected.isEmpty())
        DrillClipboard::copy(DrillEdits::extract(m_document.drill(), m_selected));
}

void DrillCanvas::cutSelection()
{
    // The copy must come first, since deleting clears the selection it is taken from.
    copySelection();
    deleteSelection();
}

bool DrillCanvas::paste()
{
    const std::optional<Drill> items = DrillClipboard::pasted();
    // Checked before cancelMove(), so that pasting an unsuitable clipboard does not cost the user
    // a half-drawn move.
    if (!items)
        return false;
    cancelMove();
    const Drill before = m_document.drill();
    Drill drill = before;
    const QList<ItemRef> added = DrillEdits::paste(drill, *items);
    // Pasted back into the drill they came from, they would hide the originals.
    if (!added.isEmpty() && DrillEdits::repeatsItems(before, drill, added))
        DrillEdits::translateAll(drill, added, DuplicateOffset);
    m_document.change(QStringLiteral("Vložit"), drill);
    selectItems(added);
    return true;
}

// A digit typed right after another makes a two-digit step number, up to MaxOrder.
void DrillCanvas::typeStepDigit(int digit)
{
    // The caller makes sure that a single move is chosen; the move is indexed here without a
    // check.
    const ItemRef item = selection();
    const int order = m_document.drill().panels[item.panel].moves[item.index].order;
    // The first digit is read back from the move itself. Typing 1 and then 2 in time gives 1 * 10
    // + 2 = 12; after a longer pause, on another move or when the result would exceed MaxOrder,
    // the 2 replaces the 1.
    const bool second = m_lastDigit.isValid() && m_lastDigit.elapsed() < DigitPause &&
                        m_digitMove == item && order * 10 + digit <= MaxOrder;
    setStepNumber(second ? order * 10 + digit : digit);
    m_digitMove = item;
    // After a pair the timer is stopped, so a third digit begins a new number.
    if (second)
        m_lastDigit.invalidate();
    else
        m_lastDigit.start();
}

void DrillCanvas::setStepNumber(int order)
{
    const ItemRef item = selection();
    // Callable with anything chosen, so other kinds of item and stale references are turned away
    // here.
    if (item.kind != ItemRef::Kind::Move || !DrillEdits::exists(m_document.drill(), item))
        return;
    Drill drill = m_document.drill();
    drill.panels[item.panel].moves[item.index].order = std::clamp(order, 0, MaxOrder);
    m_document.change(QStringLiteral("Číslo kroku"), drill);
}

// Adds an item for a click or a drop. With thenDrag the new item goes into the drag's copy of the
// drill and reaches the document only in finishDrag(), so placing and adjusting it are one undo
// step. Without it the document changes at once.
void DrillCanvas::place(Tool tool, const Spot &spot, bool thenDrag)
{
    Drill drill = m_document.drill();
    ItemRef item;
    if (tool == Tool::Zone) {
        const QPointF centre = snapped(spot.metres);
        const QPointF half(DefaultZone / 2, DefaultZone / 2);
        item = DrillEdits::addZone(drill, spot.panel, QRectF(centre - half, centre + half));
    } else if (tool == Tool::Caption) {
        item = DrillEdits::addCaption(
            drill, spot.panel,
            Caption{snapped(spot.metres), TextSize::Medium, QStringLiteral("A")});
    } else {
        item = DrillEdits::addMarker(drill, spot.panel, Tools::marker(tool, snapped(spot.metres)));
    }
    if (thenDrag) {
        // Set directly instead of through selectItems(), which would emit at once. The signal
        // waits until startDrag() has filled m_live, so that shown() already holds the item when
        // listeners look.
        m_selected = {item};
        m_pressItem = item;
        m_dragText = Tools::addedText(tool);
        startDrag(Drag::Item, spot, drill);
        emit selectionChanged();
        return;
    }
    m_document.change(Tools::addedText(tool), drill);
    select(item);
}

// For Drag::Item the caller must have set m_pressItem, otherwise the selection, because the anchor
// is taken from it here; m_dragText must be set too, as finishDrag() names the undo step with it.
// Nothing reaches the document until then.
void DrillCanvas::startDrag(Drag drag, const Spot &spot, const Drill &start)
{
    m_drag = drag;
    m_dragStart = start;
    m_pressSpot = spot;
    m_pressAnchor = DrillEdits::anchor(start, drag == Drag::Item ? m_pressItem : selection());
    m_live = start;
    update();
}

void DrillCanvas::dragTo(const QPointF &widget)
{
    if (m_drag == Drag::Band) {
        m_bandTo = widget;
        update();
        return;
    }
    const ItemRef item = m_drag == Drag::Item ? m_pressItem : selection();
    const Spot spot = spotIn(item.panel, widget);
    // Each mouse step starts again from the drill as it was at the press, so the rounding of one
    // step is not carried into the next.
    Drill drill = m_dragStart;
    switch (m_drag) {
    case Drag::Item: {
        // The anchor of the held item is snapped, and all the chosen items shift by the same
        // amount, keeping their distances. With the anchor at 3.2 and the mouse 1.1 further, 4.3
        // snaps to 4.5 and everything shifts by 1.3.
        const QPointF moved = m_pressAnchor + (spot.metres - m_pressSpot.metres);
        DrillEdits::translateAll(drill, m_selected, snapped(moved) - m_pressAnchor);
        break;
    }
    // A point of a move may join a symbol or another end; handles of other items only snap.
    case Drag::Handle:
        DrillEdits::moveHandle(drill, item, m_handle,
                               item.kind == ItemRef::Kind::Move ? attached(spot)
                                                                : snapped(spot.metres));
        break;
    case Drag::Zone:
        DrillEdits::moveHandle(drill, item, 1, snapped(spot.metres));
        break;
    case Drag::Band:
    case Drag::None:
        return;
    }
    m_live = drill;
    update();
}

void DrillCanvas::finishDrag()
{
    // Makes the call harmless with no drag under way, so mouse release, double click and playback
    // can all call it unconditionally.
    if (m_drag == Drag::None)
        return;
    // A rubber band has no m_live and changes the selection only, not the document.
    if (m_drag == Drag::Band) {
        m_drag = Drag::None;
        selectInBand();
        update();
        return;
    }
    Drill drill = *m_live;
    if (m_drag == Drag::Zone) {
        const ItemRef item = selection();
        const QRectF zone = drill.panels[item.panel].zones[item.index];
        // One short side is enough: a zone of 3 by 0.4 metres is replaced by one of 4 by 4 around
        // its centre, as is the empty zone of a plain click.
        if (zone.width() < SmallestZone || zone.height() < SmallestZone) {
            // Starts from the document, which does not yet hold the small zone, so only the
            // replacement is added.
            drill = m_document.drill();
            const QPointF half(DefaultZone / 2, DefaultZone / 2);
            m_selected = {DrillEdits::addZone(drill, item.panel,
                                              QRectF(zone.center() - half, zone.center() + half))};
        }
    }
    // The drag is over before the document changes, so that shown() gives the document again and
    // the handler of changed() checks the selection against it.
    m_drag = Drag::None;
    m_live.reset();
    m_document.change(m_dragText, drill);
    update();
}

void DrillCanvas::addMovePoint(const QPointF &widget)
{
    // The first click fixes the kind and the panel of the move; later points stay in that panel.
    if (!m_drawing) {
        const Spot spot = spotAt(widget);
        m_drawing = Move{Tools::moveKind(m_tool), {attached(spot)}, 0};
        m_drawingPanel = spot.panel;
    } else {
        const QPointF p = attached(spotIn(m_drawingPanel, widget));
        // A double click arrives as a press and then a double click at the same place, both of
        // which add a point; the second is left out here.
        if (p != m_drawing->points.last())
            m_drawing->points.append(p);
    }
    m_rubber.reset();
    update();
}

void DrillCanvas::finishMove()
{
    if (!m_drawing)
        return;
    // Copied first, because cancelMove() clears the drawing. A move of a single point is then
    // dropped without an undo step.
    const Move move = *m_drawing;
    const int panel = m_drawingPanel;
    cancelMove();
    if (move.points.size() < 2)
        return;
    Drill drill = m_document.drill();
    const ItemRef item = DrillEdits::addMove(drill, panel, move);
    m_document.change(Tools::addedText(m_tool), drill);
    select(item);
}

void DrillCanvas::cancelMove()
{
    m_drawing.reset();
    m_rubber.reset();
    update();
}

void DrillCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag != Drag::None || m_playback)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    const QPointF widget = event->position();
    const Spot spot = spotAt(widget);
    // With a drawing or placing tool a press adds something new even over an existing item;
    // handles and items are caught only with the others.
    if (Tools::drawsMove(m_tool)) {
        addMovePoint(widget);
    } else if (Tools::placesMarker(m_tool) || m_tool == Tool::Caption) {
        place(m_tool, spot, true);
    } else if (m_tool == Tool::Zone) {
        Drill drill = m_document.drill();
        const QPointF corner = snapped(spot.metres);
        m_selected = {DrillEdits::addZone(drill, spot.panel, QRectF(corner, corner))};
        m_dragText = Tools::addedText(Tool::Zone);
        startDrag(Drag::Zone, spot, drill);
        emit selectionChanged();
    } else if (const int handle = handleAt(widget);
               handle >= 0 && !(event->modifiers() & Qt::ShiftModifier)) {
        // Handles are tried before items, so one lying over another item can still be grabbed.
        // With Shift they are passed over, and the press adds to or takes from the selection.
        m_handle = handle;
        m_dragText = QStringLiteral("Upravit %1").arg(itemName(shown(), selection()));
        startDrag(Drag::Handle, spot, m_document.drill());
    } else {
        pressToSelect(spot, widget, event->modifiers() & Qt::ShiftModifier);
    }
}

// A click on an item chooses it and drags it, with the others chosen if it is one of them; with
// Shift it is added to the chosen items or taken from them. On the bare rink a rubber band
// starts.
void DrillCanvas::pressToSelect(const Spot &spot, const QPointF &widget, bool adding)
{
    const ItemRef hit = itemAt(spot);
    if (!hit.isValid()) {
        m_drag = Drag::Band;
        m_pressSpot = spot;
        m_bandFrom = m_bandTo = widget;
        m_bandAdds = adding;
        if (!adding)
            select({});
        update();
        return;
    }
    if (adding) {
        QList<ItemRef> items = m_selected;
        if (!items.removeOne(hit))
            items.append(hit);
        selectItems(items);
        return;
    }
    // Pressing an item already chosen keeps the whole selection, so that the group is dragged
    // together.
    if (!m_selected.contains(hit))
        select(hit);
    m_pressItem = hit;
    m_dragText = m_selected.size() == 1 ? QStringLiteral("Přesunout %1").arg(itemName(shown(), hit))
                                        : QStringLiteral("Přesunout vybrané prvky");
    startDrag(Drag::Item, spot, m_document.drill());
}

void DrillCanvas::selectInBand()
{
    const int panel = m_pressSpot.panel;
    // Both corners are mapped into the panel where the press was, so a band pulled over another
    // panel chooses nothing there.
    const QRectF band =
        QRectF(spotIn(panel, m_bandFrom).metres, spotIn(panel, m_bandTo).metres).normalized();
    QList<ItemRef> items = m_bandAdds ? m_selected : QList<ItemRef>();
    for (const ItemRef &item : DrillEdits::itemsInside(m_document.drill(), panel, band)) {
        if (!items.contains(item))
            items.append(item);
    }
    selectItems(items);
}

void DrillCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag != Drag::None) {
        dragTo(event->position());
    } else if (m_drawing) {
        // Uses the same attached() as the click, so the line shown ends where the next point would
        // be put.
        m_rubber = attached(spotIn(m_drawingPanel, event->position()));
        update();
    }
}

void DrillCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        finishDrag();
}

void DrillCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_playback)
        return;
    const QPointF widget = event->position();
    if (Tools::drawsMove(m_tool)) {
        addMovePoint(widget);
        finishMove();
        return;
    }
    // The first press of the double click has already chosen the item under it, so this is the
    // move that was clicked, or the one whose handle was.
    const ItemRef move = selection();
    if (m_tool != Tool::Select || move.kind != ItemRef::Kind::Move)
        return;
    finishDrag();
    Drill drill = m_document.drill();
    // On a handle its point is removed, elsewhere on the line one is added. Handles go first,
    // since they lie on the line too. Without a point removed no undo step is made.
    if (const int handle = handleAt(widget); handle >= 0) {
        if (DrillEdits::removePoint(drill, move, handle))
            m_document.change(QStringLiteral("Odebrat bod pohybu"), drill);
    } else if (itemAt(spotAt(widget)) == move) {
        DrillEdits::insertPoint(drill, move, segmentAt(drill, move, widget),
                                snapped(spotIn(move.panel, widget).metres));
        m_document.change(QStringLiteral("Přidat bod pohybu"), drill);
    }
}

void DrillCanvas::keyPressEvent(QKeyEvent *event)
{
    if (m_playback)
        return QWidget::keyPressEvent(event);
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_drawing) {
        finishMove();
    } else if (key == Qt::Key_Escape) {
        // Each press undoes one level: first the move being drawn, then the tool, and last the
        // selection.
        if (m_drawing)
            cancelMove();
        else if (m_tool != Tool::Select)
            setTool(Tool::Select);
        else
            select({});
    } else if (key == Qt::Key_Backspace && m_drawing) {
        // The first point is not removed alone: a drawing has at least one point, as paintDrill()
        // and addMovePoint() read the last one.
        if (m_drawing->points.size() > 1)
            m_drawing->points.removeLast();
        else
            cancelMove();
        update();
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9 && selection().kind == ItemRef::Kind::Move &&
               event->modifiers() == Qt::NoModifier) {
        typeStepDigit(key - Qt::Key_0);
    } else if (const QPointF step = nudgeStep(key, event->modifiers());
               !step.isNull() && !m_drawing && !m_selected.isEmpty()) {
        nudge(step);
    } else {
        QWidget::keyPressEvent(event);
    }
}

void DrillCanvas::wheelEvent(QWheelEvent *event)
{
    // An ignored event goes on to the parent, which can scroll with it.
    if (!(event->modifiers() & Qt::ControlModifier))
        return event->ignore();
    // One notch of a common wheel is 120 units and a factor of 1.25: from 1.6 up to 2.0 or down to
    // 1.28. Finer devices send less and zoom by a matching fraction of it.
    setZoom(m_zoom * std::pow(1.25, event->angleDelta().y() / 120.0));
    event->accept();
}

void DrillCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1StringView(ToolMimeType)))
        event->acceptProposedAction();
}

void DrillCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1StringView(ToolMimeType)))
        event->acceptProposedAction();
}

void DrillCanvas::dropEvent(QDropEvent *event)
{
    bool ok = false;
    const int number = event->mimeData()->data(QLatin1StringView(ToolMimeType)).toInt(&ok);
    const Tool tool = Tool(number);
    // The cast accepts any integer, so the number has to be one of the known tools. Captions and
    // moves are not placed by dropping.
    if (!ok || !Tools::all().contains(tool) || !(Tools::placesMarker(tool) || tool == Tool::Zone))
        return;
    if (m_playback)
        return;
    cancelMove();
    // No drag follows, as the mouse button is already released when a drop arrives.
    place(tool, spotAt(event->position()), false);
    event->acceptProposedAction();
}

void DrillCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintView(painter);
}

void DrillCanvas::paintView(QPainter &painter) const
{
    // These states change the drawing with each mouse step or frame, so it is painted directly.
    // Playback stops here, without grid, outlines or handles.
    if (m_live || m_drawing || m_playback) {
        paintDrill(painter);
        if (m_playback)
            return;
    } else {
        const double ratio = painter.device()->devicePixelRatioF();
        // The image is made in device pixels, so moving to a screen with another pixel ratio also
        // needs a new one, or the drawing would be blurred or too fine.
        if (!m_cacheValid || m_cache.devicePixelRatioF() != ratio) {
            m_cache = QImage(size() * ratio, QImage::Format_RGB32);
            m_cache.setDevicePixelRatio(ratio);
            QPainter cache(&m_cache);
            paintDrill(cache);
            m_cacheValid = true;
        }
        painter.drawImage(QPoint(0, 0), m_cache);
    }
    painter.save();
    painter.scale(m_zoom, m_zoom);
    // Painted before antialiasing is turned on, which keeps the hairlines sharp.
    if (m_snap)
        paintGrid(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSelection(painter);
    painter.restore();
}

void DrillCanvas::paintDrill(QPainter &painter) const
{
    painter.fillRect(QRect(QPoint(0, 0), size()), Palette::Paper);
    // A copy, so that the unfinished move can be added to the picture without touching the
    // document.
    Drill drill = shown();
    if (m_drawing) {
        Move move = *m_drawing;
        if (m_rubber && *m_rubber != move.points.last())
            move.points.append(*m_rubber);
        drill.panels[m_drawingPanel].moves.append(move);
    }
    painter.save();
    painter.scale(m_zoom, m_zoom);
    DrillPicture::paint(painter, drill);
    painter.restore();
}

void DrillCanvas::paintSelection(QPainter &painter) const
{
    const QList<RinkView> panels = views();
    QPen pen(SelectionColour, 1.5, Qt::DashLine);
    // Keeps the pen at 1.5 pixels on the screen although the painter is scaled by the zoom.
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (m_drawing) {
        for (const QPointF &p : m_drawing->points)
            painter.drawEllipse(panels[m_drawingPanel].map(p), 2.0, 2.0);
    }
    if (m_drag == Drag::Band)
        painter.drawRect(QRectF(picturePoint(m_bandFrom), picturePoint(m_bandTo)).normalized());
    for (const ItemRef &item : m_selected)
        paintOutline(painter, item);
    const ItemRef item = selection();
    if (!DrillEdits::exists(shown(), item))
        return;
    // Divided by the zoom, which the painter multiplies in again: at 1.6 it is 7 / 1.6 = 4.375
    // picture pixels, or 7 on the screen.
    const double size = HandleSize / m_zoom;
    painter.setPen(QPen(SelectionColour, 0));
    painter.setBrush(Palette::Paper);
    for (const QPointF &handle : DrillEdits::handles(shown(), item))
        painter.drawRect(QRectF(panels[item.panel].map(handle) - QPointF(size / 2, size / 2),
                                QSizeF(size, size)));
}

void DrillCanvas::paintOutline(QPainter &painter, const ItemRef &item) const
{
    // Checked against shown() and not the document, because an item being placed exists only in
    // the drag's copy.
    if (!DrillEdits::exists(shown(), item))
        return;
    const RinkView view = views()[item.panel];
    const Panel &panel = shown().panels[item.panel];
    switch (item.kind) {
    case ItemRef::Kind::Zone:
        painter.drawRect(zoneRect(view, panel.zones[item.index]));
        break;
    case ItemRef::Kind::Marker:
        for (const Marker &symbol : panel.markers[item.index].symbols())
            painter.drawEllipse(view.map(symbol.at), SymbolReach + 2, SymbolReach + 2);
        break;
    case ItemRef::Kind::Move: {
        // Joins the points themselves, where the handles sit, even for a move drawn as a smooth
        // curve.
        QList<QPointF> points;
        for (const QPointF &p : panel.moves[item.index].points)
            points.append(view.map(p));
        painter.drawPolyline(QPolygonF(points));
        break;
    }
    case ItemRef::Kind::Caption:
        painter.drawRect(captionRect(view, panel.captions[item.index]));
        break;
    case ItemRef::Kind::None:
        break;
    }
}

// The grid that positions snap to, faint over the rink, so that the coach sees where a symbol
// will land.
void DrillCanvas::paintGrid(QPainter &painter) const
{
    QPen pen(GridColour, 0);
    painter.setPen(pen);
    for (const RinkView &view : views()) {
        // Starts one step in and stops short of the far side, so no line falls on the edge of the
        // rink.
        for (double x = GridStep; x < view.width(); x += GridStep)
            painter.drawLine(view.map({x, 0}), view.map({x, view.length()}));
        for (double y = GridStep; y < view.length(); y += GridStep)
            painter.drawLine(view.map({0, y}), view.map({view.width(), y}));
    }
}
