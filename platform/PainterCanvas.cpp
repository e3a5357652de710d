#include "platform/PainterCanvas.h"

#include "platform/Parallel.h"

#include <QFontMetrics>

#include <algorithm>
#include <vector>

namespace {

// The em height used when a font height of 0 leaves the size to the surface.
constexpr int DefaultPixelSize = 13;

// "Arial" is asked for by name; where it is not installed, its metric twin stands in.
QStringList familiesFor(const QString &name)
{
    if (name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return {name, QStringLiteral("Liberation Sans")};
    return {name};
}

// The em height in device pixels for a font height: -n asks for an em of n; a positive h
// asks for a cell (ascent plus descent) of h, which is reached by scaling the em by the
// ratio of the font's em to its cell measured at an em of h.
int pixelSize(QFont font, int height, const QPaintDevice *device)
{
    if (height < 0)
        return -height;
    if (height == 0)
        return DefaultPixelSize;
    font.setPixelSize(height);
    const int cell = QFontMetrics(font, device).height();
    return cell > 0 ? qMax(1, qRound(double(height) * height / cell)) : height;
}

// The band of pixels a pen of width w covers across a path at pixel position c: centred on
// it, with the extra pixel of an even width before it.
qint64 bandStart(qint64 c, int w)
{
    return c - w / 2;
}

qint64 bandEnd(qint64 c, int w)
{
    return bandStart(c, w) + w - 1;
}

constexpr qint64 FarAway = qint64(1) << 28;

// The bitmap the painter draws on when its pixels may be written straight: a plain 32-bit
// bitmap that nothing else shares, drawn on without a transform or a clip (a saved plan's
// page); nullptr for any other surface, the printer's among them.
QImage *plainBitmap(const QPainter &painter)
{
    QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image || !painter.transform().isIdentity() ||
        painter.hasClipping())
        return nullptr;
    auto *bitmap = static_cast<QImage *>(device);
    if (bitmap->format() != QImage::Format_RGB32 && bitmap->format() != QImage::Format_ARGB32)
        return nullptr;
    return bitmap->isDetached() ? bitmap : nullptr;
}

// Fills a big area of a plain bitmap on several cores: the white page of a plan saved wide is
// the largest piece of drawing there is.
bool fillBitmap(QPainter &painter, const QRect &area, const QColor &colour)
{
    constexpr qint64 Big = qint64(4) << 20;
    QImage *bitmap = plainBitmap(painter);
    const QRect visible = area & (bitmap ? bitmap->rect() : QRect());
    if (!bitmap || qint64(visible.width()) * visible.height() < Big)
        return false;
    const QRgb pixel = colour.rgb();
    uchar *const bits = bitmap->bits();
    const qsizetype stride = bitmap->bytesPerLine();
    inParallel(size_t(visible.height()), 0, [=](size_t begin, size_t end) {
        for (size_t y = begin; y < end; ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(bits + (visible.top() + qsizetype(y)) * stride);
            std::fill_n(row + visible.left(), visible.width(), pixel);
        }
    });
    return true;
}

// Fills the pixels from (x1, y1) to (x2, y2), both included. Coordinates far beyond any
// device are cut back first, so that a page of any size gives no overflow.
void fillPixels(QPainter &painter, qint64 x1, qint64 y1, qint64 x2, qint64 y2, const QColor &colour)
{
    const auto cut = [](qint64 v) { return int(qBound(-FarAway, v, FarAway)); };
    if (x2 < x1 || y2 < y1)
        return;
    const QRect area(QPoint(cut(x1), cut(y1)), QPoint(cut(x2), cut(y2)));
    if (!fillBitmap(painter, area, colour))
        painter.fillRect(area, colour);
}

} // namespace

TPainterCanvas::TPainterCanvas(QPainter &painter)
    : m_painter(painter)
{
    // The layout is made of whole pixels: edges are hard, as on the surfaces it was made for.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    applyFont();
    applyPen();
}

void TPainterCanvas::TextOut(int x, int y, const QString &text)
{
    const QFontMetrics metrics(m_painter.font(), m_painter.device());
    fillPixels(m_painter, x, y, qint64(x) + metrics.horizontalAdvance(text) - 1,
               qint64(y) + metrics.height() - 1, Qt::white);
    // Text is drawn in the usual window-text black, whatever the desktop's colour scheme,
    // since the page is white.
    m_painter.save();
    m_painter.setPen(Qt::black);
    m_painter.drawText(QPoint(x, y + metrics.ascent()), text);
    m_painter.restore();
}

int TPainterCanvas::TextWidth(const QString &text) const
{
    return QFontMetrics(m_painter.font(), m_painter.device()).horizontalAdvance(text);
}

int TPainterCanvas::TextHeight(const QString &) const
{
    return QFontMetrics(m_painter.font(), m_painter.device()).height();
}

void TPainterCanvas::SetFontName(const QString &name)
{
    m_fontName = name;
    applyFont();
}

void TPainterCanvas::SetFontHeight(int height)
{
    m_fontHeight = height;
    applyFont();
}

void TPainterCanvas::SetFontBold(bool bold)
{
    m_fontBold = bold;
    applyFont();
}

QString TPainterCanvas::FontName() const
{
    return m_fontName;
}

int TPainterCanvas::FontHeight() const
{
    return m_fontHeight;
}

bool TPainterCanvas::FontBold() const
{
    return m_fontBold;
}

void TPainterCanvas::SetPenColor(const QColor &color)
{
    m_penColor = color;
    applyPen();
}

void TPainterCanvas::SetPenWidth(int width)
{
    m_penWidth = width;
    applyPen();
}

QColor TPainterCanvas::PenColor() const
{
    return m_penColor;
}

int TPainterCanvas::PenWidth() const
{
    return m_penWidth;
}

void TPainterCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    // The edges' pixels are the first and the last inside the rectangle, as in GDI.
    const qint64 left = qMin(x1, x2);
    const qint64 top = qMin(y1, y2);
    const qint64 right = qint64(qMax(x1, x2)) - 1;
    const qint64 bottom = qint64(qMax(y1, y2)) - 1;
    if (right < left || bottom < top)
        return;
    fillPixels(m_painter, left, top, right, bottom, Qt::white);

    const int w = qMax(m_penWidth, 1);
    const qint64 outerLeft = bandStart(left, w);
    const qint64 outerTop = bandStart(top, w);
    const qint64 outerRight = bandEnd(right, w);
    const qint64 outerBottom = bandEnd(bottom, w);
    fillPixels(m_painter, outerLeft, outerTop, outerRight, bandEnd(top, w), m_penColor);
    fillPixels(m_painter, outerLeft, bandStart(bottom, w), outerRight, outerBottom, m_penColor);
    fillPixels(m_painter, outerLeft, outerTop, bandEnd(left, w), outerBottom, m_penColor);
    fillPixels(m_painter, bandStart(right, w), outerTop, outerRight, outerBottom, m_penColor);
}

void TPainterCanvas::MoveTo(int x, int y)
{
    m_position = QPoint(x, y);
}

void TPainterCanvas::LineTo(int x, int y)
{
    const QPoint from = m_position;
    const QPoint to(x, y);
    m_position = to;
    if (from == to)
        return;

    const int w = qMax(m_penWidth, 1);
    if (from.y() == to.y()) {
        // The pixels from the start up to, not including, the end.
        const qint64 first = from.x() < to.x() ? from.x() : qint64(to.x()) + 1;
        const qint64 last = from.x() < to.x() ? qint64(to.x()) - 1 : from.x();
        fillPixels(m_painter, first, bandStart(from.y(), w), last, bandEnd(from.y(), w),
                   m_penColor);
    } else if (from.x() == to.x()) {
        const qint64 first = from.y() < to.y() ? from.y() : qint64(to.y()) + 1;
        const qint64 last = from.y() < to.y() ? qint64(to.y()) - 1 : from.y();
        fillPixels(m_painter, bandStart(from.x(), w), first, bandEnd(from.x(), w), last,
                   m_penColor);
    } else {
        // Through the pixels' centres; the flat cap leaves the end point out.
        const QPointF centre(0.5, 0.5);
        m_painter.drawLine(QLineF(from + centre, to + centre));
    }
}

void TPainterCanvas::CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect)
{
    const QRect available = sourceRect & source.rect();
    if (available.isEmpty() || dest.isEmpty() || sourceRect.isEmpty())
        return;
    // Qt stretches 32-bit pixels into a 32-bit surface on its fast path; a drawing decoded to
    // 24-bit pixels would go through its general one, several times slower for a big cell.
    const QImage part = source.copy(available).convertToFormat(QImage::Format_RGB32);
    if (available == sourceRect && stretchIntoBitmap(dest, part))
        return;
    // The part of dest that the available part of the source maps to, by the same stretch.
    const double scaleX = double(dest.width()) / sourceRect.width();
    const double scaleY = double(dest.height()) / sourceRect.height();
    const QRectF target(dest.x() + (available.x() - sourceRect.x()) * scaleX,
                        dest.y() + (available.y() - sourceRect.y()) * scaleY,
                        available.width() * scaleX, available.height() * scaleY);
    m_painter.drawImage(target, part, QRectF(part.rect()));
}

bool TPainterCanvas::stretchIntoBitmap(const QRect &dest, const QImage &part)
{
    // Each source row is scaled once and then copied to every destination row it covers: for a
    // picture cell of print size a fraction of what the general stretch costs.
    QImage *bitmap = plainBitmap(m_painter);
    if (!bitmap)
        return false;

    const QRect visible = dest & bitmap->rect();
    if (visible.isEmpty())
        return true;
    // Destination pixel centres mapped back into the source: the nearest source pixel.
    const qint64 dw = dest.width(), dh = dest.height(), sw = part.width(), sh = part.height();
    std::vector<int> sourceX(size_t(visible.width()));
    for (int x = visible.left(); x <= visible.right(); ++x)
        sourceX[size_t(x - visible.left())] = int((2 * qint64(x - dest.x()) + 1) * sw / (2 * dw));

    uchar *const bits = bitmap->bits();
    const qsizetype stride = bitmap->bytesPerLine();
    const int width = visible.width();
    const auto stretchRows = [&](size_t begin, size_t end) {
        int previousRow = -1;
        const QRgb *previous = nullptr;
        for (size_t i = begin; i < end; ++i) {
            const int y = visible.top() + int(i);
            QRgb *row = reinterpret_cast<QRgb *>(bits + qsizetype(y) * stride) + visible.left();
            const int sy = int((2 * qint64(y - dest.y()) + 1) * sh / (2 * dh));
            if (sy == previousRow) {
                std::copy_n(previous, width, row);
            } else {
                const QRgb *from = reinterpret_cast<const QRgb *>(part.constScanLine(sy));
                for (int x = 0; x < width; ++x)
                    row[x] = from[sourceX[size_t(x)]];
            }
            previousRow = sy;
            previous = row;
        }
    };
    inParallel(size_t(visible.height()), 256, stretchRows);
    return true;
}

void TPainterCanvas::applyFont()
{
    QFont font;
    if (!m_fontName.isEmpty())
        font.setFamilies(familiesFor(m_fontName));
    font.setWeight(m_fontBold ? QFont::Bold : QFont::Normal);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPixelSize(pixelSize(font, m_fontHeight, m_painter.device()));
    m_painter.setFont(font);
}

void TPainterCanvas::applyPen()
{
    QPen pen(m_penColor, qMax(m_penWidth, 1), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    m_painter.setPen(pen);
}
