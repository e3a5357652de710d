// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"
#include "drill/RinkView.h"
#include "editor/ItemRef.h"
#include "editor/Tool.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QWidget>

#include <optional>

class DrillDocument;

// The large view of the drill, on which it is drawn: the drawing of the catalogue picture
// itself, scaled up, with the chosen item's handles over it. Places symbols, queues and zones
// by click (or by a drop from the palette), draws moves point by point, selects, drags and
// edits the items. Each finished action is one change of the document.
class DrillCanvas : public QWidget {
    Q_OBJECT

public:
    // The MIME type of a palette tool dragged onto the rink; the data is the tool's number.
    static const char *const ToolMimeType;
    static constexpr double MinZoom = 0.5;
    static constexpr double MaxZoom = 4.0;

    explicit DrillCanvas(DrillDocument &document, QWidget *parent = nullptr);

    Tool tool() const { return m_tool; }
    void setTool(Tool tool);
    bool snaps() const { return m_snap; }
    void setSnap(bool snap);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // The chosen item when just one is chosen; none when none or several are.
    ItemRef selection() const;
    const QList<ItemRef> &selectedItems() const { return m_selected; }
    void select(const ItemRef &item);
    void selectItems(const QList<ItemRef> &items);
    void selectAll();
    bool isDrawingMove() const { return m_drawing.has_value(); }

    void deleteSelection();
    void duplicateSelection();
    // Shifts the chosen items; consecutive shifts are one undo step.
    void nudge(const QPointF &metres);
    // The chosen items on the clipboard as .drill text, and back into this drill. paste() is
    // false when the clipboard holds no items of a drill.
    void copySelection();
    void cutSelection();
    bool paste();
    // The step number of the chosen move, 0 for none.
    void setStepNumber(int order);

    // Shows the drill as played instead of the one edited, until called with none; the
    // drawing cannot be edited meanwhile.
    void showPlayback(const std::optional<Drill> &frame);
    bool showsPlayback() const { return m_playback.has_value(); }

    // Where a point of the rink is in the widget.
    QPoint widgetPoint(int panel, const QPointF &metres) const;
    // Paints what the widget shows, at its zoom.
    void paintView(QPainter &painter) const;

    QSize sizeHint() const override;

signals:
    void toolChanged(Tool tool);
    void selectionChanged();
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // A point of the rink under the mouse: its panel and position (on the rink).
    struct Spot {
        int panel = 0;
        QPointF metres;
    };
    enum class Drag { None, Item, Handle, Zone, Band };

    const Drill &shown() const;
    QList<RinkView> views() const;
    QPointF picturePoint(const QPointF &widget) const { return widget / m_zoom; }
    Spot spotAt(const QPointF &widget) const;
    Spot spotIn(int panel, const QPointF &widget) const;
    QPointF snapped(const QPointF &metres) const;
    // The point of a symbol or a move's end near the spot, else the spot snapped to the grid.
    QPointF attached(const Spot &spot) const;

    ItemRef itemAt(const Spot &spot) const;
    int handleAt(const QPointF &widget) const;
    int segmentAt(const Drill &drill, const ItemRef &move, const QPointF &widget) const;

    void startDrag(Drag drag, const Spot &spot, const Drill &start);
    void dragTo(const QPointF &widget);
    void finishDrag();
    void place(Tool tool, const Spot &spot, bool thenDrag);
    void addMovePoint(const QPointF &widget);
    void finishMove();
    void cancelMove();

    void paintDrill(QPainter &painter) const;
    void paintSelection(QPainter &painter) const;
    void paintOutline(QPainter &painter, const ItemRef &item) const;
    void paintGrid(QPainter &painter) const;
    void typeStepDigit(int digit);
    void pressToSelect(const Spot &spot, const QPointF &widget, bool adding);
    void selectInBand();
    void updateSize();

    DrillDocument &m_document;
    Tool m_tool = Tool::Select;
    bool m_snap = true;
    double m_zoom = 1.6;
    QList<ItemRef> m_selected;

    // A move being drawn: its points so far and the point under the mouse.
    std::optional<Move> m_drawing;
    int m_drawingPanel = 0;
    std::optional<QPointF> m_rubber;

    Drag m_drag = Drag::None;
    Drill m_dragStart;
    QString m_dragText;
    Spot m_pressSpot;
    ItemRef m_pressItem; // the item a drag of the chosen items holds
    // A rubber band being dragged over the rink: its corners in the widget, and whether it adds
    // to the chosen items (with Shift) or replaces them.
    QPointF m_bandFrom;
    QPointF m_bandTo;
    bool m_bandAdds = false;
    QPointF m_pressAnchor;
    int m_handle = -1;
    std::optional<Drill> m_live; // the drill as a drag makes it, until the drag ends
    std::optional<Drill> m_playback;

    QElapsedTimer m_lastDigit;
    ItemRef m_digitMove;

    // The drill's drawing at the present zoom, made again only when the drill or the zoom
    // changes: exposing, scrolling and selecting just copy it. A drag or a move being drawn
    // changes the drawing with every step of the mouse, and is drawn afresh.
    mutable QImage m_cache;
    mutable bool m_cacheValid = false;
};
