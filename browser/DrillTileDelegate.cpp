// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/DrillTileDelegate.h"

#include "browser/CatalogueModel.h"
#include "browser/ThumbnailCache.h"

#include <QApplication>
#include <QPainter>

namespace {

// Lays out and paints one tile of the grid. paint() has the style draw the panel, puts the
// thumbnail or an empty frame on it, and then the lines of text below. It takes the contents
// through the model's roles, so it works on a filtered index as well. The size from tileSize() and
// the places in paint() rest on the same constants and must change together.
constexpr int Margin = 6;
// The name, the topic and the difficulty; another line in paint() needs a higher count here.
constexpr int TextLines = 3;
// A catalogue drawing's width at the thumbnail's height, and room around it.
constexpr int PictureWidth = 170;

} // namespace

QSize DrillTileDelegate::tileSize(const QFontMetrics &metrics)
{
    // Two margins across; three down: above the picture, between it and the text, and below the
    // text. With a font 16 pixels high, the tile is 182 wide and Size + 18 + 48 high.
    return QSize(PictureWidth + 2 * Margin,
                 ThumbnailCache::Size + 3 * Margin + TextLines * metrics.height());
}

QSize DrillTileDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The index is not asked, so no drill is read to lay out the grid.
    return tileSize(option.fontMetrics);
}

void DrillTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // initStyleOption() has filled in the name, but the texts are drawn by hand below.
    background.text.clear();
    background.icon = QIcon();
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, option.widget);

    const QRect tile = option.rect.adjusted(Margin, Margin, -Margin, -Margin);
    const QRect picture(tile.left(), tile.top(), tile.width(), ThumbnailCache::Size);
    // This may decode the drawing, so only tiles that get painted pay for it.
    const QImage thumbnail = index.data(CatalogueModel::ThumbnailRole).value<QImage>();
    painter->save();
    if (thumbnail.isNull()) {
        painter->setPen(option.palette.color(QPalette::Mid));
        // An outline reaches one pixel past its rectangle at the right and bottom. In a picture
        // 170 wide the rectangle is 129 and the frame 130, which leaves 20 on each side.
        painter->drawRect(picture.adjusted(20, 0, -21, -1));
    } else {
        QRect placed(QPoint(), thumbnail.size());
        // Centred first, then moved up: moveTop() keeps the place across, so a low picture stands
        // at the top edge.
        placed.moveCenter(picture.center());
        placed.moveTop(picture.top());
        painter->drawImage(placed, thumbnail);
    }

    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const int line = option.fontMetrics.height();
    QRect text(tile.left(), picture.bottom() + Margin, tile.width(), line);
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    // Shortened by the bold font's own metrics, as bold letters are usually wider than those of
    // option.font.
    painter->drawText(
        text, Qt::AlignHCenter,
        QFontMetrics(bold).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    painter->setFont(option.font);
    for (const int role : {int(CatalogueModel::TopicRole), int(CatalogueModel::LevelRole)}) {
        // Moved before drawing, as the rectangle still lies on the line drawn last.
        text.translate(0, line);
        painter->drawText(text, Qt::AlignHCenter,
                          option.fontMetrics.elidedText(index.data(role).toString(), Qt::ElideRight,
                                                        text.width()));
    }
    // The painter is shared with the other tiles, so its pen and font go back as they were.
    painter->restore();
}
