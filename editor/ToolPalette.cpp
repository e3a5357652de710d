// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ToolPalette.h"

#include "drill/DrillPicture.h"
#include "editor/DrillCanvas.h"

#include <QMimeData>
#include <QPainter>

namespace {

// Fills a drag-only list with one row per entry of Tools::all(), each with an icon cut from a
// picture that DrillPicture renders. Each item keeps its tool as an int under Qt::UserRole, and
// the current tool, the toolChosen signal and the drag data are all read back from there.
// Selecting by tool instead relies on the rows keeping the order of Tools::all().
constexpr QSize IconSize(56, 28);

// The tool's symbol, cut from a drawing of it in the middle of a rink, so that it looks just
// as it will on the rink.
QIcon toolIcon(Tool tool)
{
    Drill drill = Drill::blank();
    const QPointF centre(10, 10);
    Panel &panel = drill.panels.first();
    if (Tools::drawsMove(tool)) {
        panel.moves.append({Tools::moveKind(tool), {QPointF(7.6, 10.4), QPointF(12.6, 9.6)}, 0});
    } else if (tool == Tool::Zone) {
        panel.zones.append(QRectF(QPointF(8.4, 9.3), QPointF(11.6, 10.7)));
    } else if (tool == Tool::Caption) {
        panel.captions.append({centre, TextSize::Medium, QStringLiteral("Aa")});
    } else if (tool == Tool::Queue) {
        Marker queue = Tools::marker(tool, QPointF(8.5, 10));
        queue.queueEnd = QPointF(11.5, 10);
        panel.markers.append(queue);
    } else if (Tools::placesMarker(tool)) {
        panel.markers.append(Tools::marker(tool, centre));
    }
    QImage picture = DrillPicture::render(drill);
    if (tool == Tool::Select) {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // The arrow is 11 wide and 18 high, so a tip 4 left of and 9 above the centre keeps it
        // inside the 28-pixel-high cut.
        const QPointF tip =
            DrillPicture::views(RinkLayout::Full).first().map(centre) - QPointF(4, 9);
        painter.setPen(QPen(Qt::black, 1.2));
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygonF(
            QList<QPointF>{tip, tip + QPointF(0, 16), tip + QPointF(4, 12), tip + QPointF(7, 18),
                           tip + QPointF(9, 17), tip + QPointF(6, 11), tip + QPointF(11, 11)}));
    }
    const QPointF c = DrillPicture::views(RinkLayout::Full).first().map(centre);
    // For a centre at (300.7, 150.2) the cut starts at (272, 136).
    const QRect cut(int(c.x()) - IconSize.width() / 2, int(c.y()) - IconSize.height() / 2,
                    IconSize.width(), IconSize.height());
    return QIcon(QPixmap::fromImage(picture.copy(cut)));
}

} // namespace

ToolPalette::ToolPalette(QWidget *parent)
    : QListWidget(parent)
{
    setIconSize(IconSize);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    for (const Tool tool : Tools::all()) {
        auto *item = new QListWidgetItem(toolIcon(tool), Tools::label(tool), this);
        item->setData(Qt::UserRole, int(tool));
        item->setToolTip(Tools::hint(tool));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (Tools::placesMarker(tool) || tool == Tool::Zone)
            flags |= Qt::ItemIsDragEnabled;
        item->setFlags(flags);
    }
    // Chosen before the signal is connected, so construction emits no toolChosen; the starting
    // tool is read through tool().
    setCurrentRow(0);
    connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            emit toolChosen(Tool(item->data(Qt::UserRole).toInt()));
    });
}

Tool ToolPalette::tool() const
{
    return currentItem() ? Tool(currentItem()->data(Qt::UserRole).toInt()) : Tool::Select;
}

void ToolPalette::setTool(Tool tool)
{
    // A tool missing from the list gives row -1, which clears the current item, and tool() then
    // answers Select. Choosing another row emits toolChosen just as a click does.
    setCurrentRow(int(Tools::all().indexOf(tool)));
}

QStringList ToolPalette::mimeTypes() const
{
    return {QString::fromLatin1(DrillCanvas::ToolMimeType)};
}

QMimeData *ToolPalette::mimeData(const QList<QListWidgetItem *> &items) const
{
    // With null returned, Qt starts no drag; otherwise the caller takes over the object.
    if (items.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    // The enum value as decimal text: Tool::Zone travels as "10".
    data->setData(QLatin1StringView(DrillCanvas::ToolMimeType),
                  QByteArray::number(items.first()->data(Qt::UserRole).toInt()));
    return data;
}
