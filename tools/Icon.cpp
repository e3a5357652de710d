#include "Icon.h"

#include <QPainter>

QImage Icon::render(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}
