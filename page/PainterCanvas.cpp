// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/PainterCanvas.h"

#include "page/DirectBitmap.h"
#include "page/Stretch.h"
#include "page/TextTiles.h"

#include <QFontMetrics>
#include <QHash>

#include <mutex>

namespace {

// The em height used when a font height of 0 leaves the size to the surface.
constexpr int DefaultPixelSize = 13;

// "Arial" is asked for by name; where it is not installed, its metric twin stands in. On Windows,
// which has its own Arial, the twin the program brings comes first, so that the page measures as
// it does on Linux.
QStringList familiesFor(const QString &name)
{
    if (name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) {
#ifdef Q_OS_WIN
        return {QStringLiteral("Liberation Sans"), name};
#else
        return {name, QStringLiteral("Liberation Sans")};
#endif
    }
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

// Fills the pixels from (x1, y1) to (x2, y2), both included. Coordinates far beyond any
// device are cut back first, so that a page of any size gives no overflow.
void fillPixels(QPainter &painter, qint64 x1, qint64 y1, qint64 x2, qint64 y2, const QColor &colour)
{
    const auto cut = [](qint64 v) { return int(qBound(-FarAway, v, FarAway)); };
    if (x2 < x1 || y2 < y1)
        return;
    painter.fillRect(QRect(QPoint(cut(x1), cut(y1)), QPoint(cut(x2), cut(y2))), colour);
}

// What a text's width depends on: the font as the canvas sets it, and the kind of device it is
// measured for (a bitmap, a printer's page) with the resolution that scales the font.
struct WidthKey {
    QString fontName;
    int fontHeight;
    bool bold;
    int deviceType;
    int dpiX;
    int dpiY;
    QString text;
    bool operator==(const WidthKey &) const = default;
};

size_t qHash(const WidthKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.fontName, key.fontHeight, key.bold, key.deviceType, key.dpiX,
                      key.dpiY, key.text);
}

// The widths measured so far, for the whole process. Shaping a text is most of what laying out
// a page costs: wrapping measures each line again as it grows by a word, every text is measured
// once more where it is written, and every save or print lays the same plan out anew. The fonts'
// heights and ascents are kept the same way, by the font alone (the key's text empty): a page
// measures them for every text it lays out and draws.
template <typename Value> class Measured {
public:
    template <typename Measure> Value get(WidthKey key, Measure measure)
    {
        {
            std::lock_guard lock(m_mutex);
            const auto found = m_values.constFind(key);
            if (found != m_values.cend())
                return *found;
        }
        const Value value = measure();
        std::lock_guard lock(m_mutex);
        if (m_values.size() >= Kept)
            m_values.clear();
        m_values.insert(std::move(key), value);
        return value;
    }

private:
    // Some hundred texts for each width of page a coach saves and for the printer's page.
    static constexpr qsizetype Kept = 16384;
    std::mutex m_mutex;
    QHash<WidthKey, Value> m_values;
};

Measured<int> &measuredWidths()
{
    static Measured<int> widths;
    return widths;
}

// Qt's PDF engine, which also feeds CUPS printers, takes a picture's pixels as 32-bit words: any
// other format it first converts, into memory newly taken from the system, then looks through
// every pixel of the copy for transparency. An opaque drawing is handed over as 32-bit pixels,
// converted once and kept from one print to the next, as the drawings themselves are kept
// decoded; one drawn in two cells is then also the same picture, which the engine puts into the
// document once.
class PrinterPictures {
public:
    QImage copyOf(const QImage &source)
    {
        if (source.format() == QImage::Format_RGB32 || source.hasAlphaChannel())
            return source;
        std::lock_guard lock(m_mutex);
        auto found = m_copies.constFind(source.cacheKey());
        if (found == m_copies.cend())
            found =
                m_copies.insert(source.cacheKey(), source.convertToFormat(QImage::Format_RGB32));
        return *found;
    }

    // Copies of drawings no longer shown pile up as the coach changes them: they are let go
    // before a page, never during one, where a drawing's second cell needs its first copy.
    void beginPage()
    {
        std::lock_guard lock(m_mutex);
        if (m_copies.size() > Kept)
            m_copies.clear();
    }

private:
    // The drawings of a plan and of the one printed before it.
    static constexpr qsizetype Kept = 10;
    std::mutex m_mutex;
    QHash<qint64, QImage> m_copies;
};

PrinterPictures &printerPictures()
{
    static PrinterPictures pictures;
    return pictures;
}

} // namespace

TPainterCanvas::TPainterCanvas(QPainter &painter)
    : m_painter(painter)
{
    if (painter.device()->devType() != QInternal::Image)
        printerPictures().beginPage();
    // The layout is made of whole pixels: the frame, the lines and the cells keep hard edges.
    // Text is smoothed in grey, its letters placed where the measured widths put them.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    applyFont();
    applyPen();
}

void TPainterCanvas::TextOut(int x, int y, const QString &text)
{
    const Metrics font = metrics();
    fillPixels(m_painter, x, y, qint64(x) + TextWidth(text) - 1, qint64(y) + font.height - 1,
               Qt::white);
    const QPoint baseline(x, y + font.ascent);
    if (TextTiles::needed(m_painter)) {
        TextTiles::draw(m_painter, baseline, text, visibleArea());
        return;
    }
    // Text is drawn in the usual window-text black, whatever the desktop's colour scheme,
    // since the page is white.
    m_painter.save();
    m_painter.setPen(Qt::black);
    m_painter.drawText(baseline, text);
    m_painter.restore();
}

int TPainterCanvas::TextWidth(const QString &text) const
{
    const QPaintDevice *device = m_painter.device();
    WidthKey key{m_fontName,
                 m_fontHeight,
                 m_fontBold,
                 device->devType(),
                 device->logicalDpiX(),
                 device->logicalDpiY(),
                 text};
    return measuredWidths().get(std::move(key), [&] {
        return QFontMetrics(m_painter.font(), device).horizontalAdvance(text);
    });
}

int TPainterCanvas::TextHeight(const QString &) const
{
    return metrics().height;
}

TPainterCanvas::Metrics TPainterCanvas::metrics() const
{
    static Measured<Metrics> fonts;
    if (!m_metrics) {
        const QPaintDevice *device = m_painter.device();
        WidthKey key{m_fontName,        m_fontHeight,          m_fontBold,
                     device->devType(), device->logicalDpiX(), device->logicalDpiY(),
                     QString()};
        m_metrics = fonts.get(std::move(key), [&] {
            const QFontMetrics measured(m_painter.font(), device);
            return Metrics{measured.height(), measured.ascent()};
        });
    }
    return *m_metrics;
}

// Setting the font the canvas already has changes nothing: the painter keeps the font it has.
void TPainterCanvas::SetFontName(const QString &name)
{
    if (name == m_fontName)
        return;
    m_fontName = name;
    applyFont();
}

void TPainterCanvas::SetFontHeight(int height)
{
    if (height == m_fontHeight)
        return;
    m_fontHeight = height;
    applyFont();
}

void TPainterCanvas::SetFontBold(bool bold)
{
    if (bold == m_fontBold)
        return;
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
    } else if (w == 1) {
        thinLine(from, to);
    } else {
        // Through the pixels' centres, flat at both ends.
        const QPointF centre(0.5, 0.5);
        m_painter.drawLine(QLineF(from + centre, to + centre));
    }
}

// A slanting line one pixel wide, from the start up to, not including, the end. Qt's own thin
// lines include the start or the end depending on their direction, so the pixels are chosen
// here: one for each step along the longer axis, the one nearest the line across it (halves
// rounded away from the start). Each is found from its step alone, so that only the steps that
// can be seen are taken, whatever the line's length, and a band of the page gets the very
// pixels that the whole page does.
void TPainterCanvas::thinLine(QPoint from, QPoint to)
{
    const qint64 dx = qint64(to.x()) - from.x();
    const qint64 dy = qint64(to.y()) - from.y();
    const bool alongX = qAbs(dx) >= qAbs(dy);
    const quint64 steps = quint64(qAbs(alongX ? dx : dy));
    const quint64 across = quint64(qAbs(alongX ? dy : dx));
    const qint64 stepAlong = (alongX ? dx : dy) > 0 ? 1 : -1;
    const qint64 stepAcross = (alongX ? dy : dx) > 0 ? 1 : -1;
    const qint64 start = alongX ? from.x() : from.y();
    const qint64 startAcross = alongX ? from.y() : from.x();

    const QRect visible = visibleArea();
    const qint64 low = alongX ? visible.left() : visible.top();
    const qint64 high = alongX ? visible.right() : visible.bottom();
    const qint64 a = (low - start) * stepAlong;
    const qint64 b = (high - start) * stepAlong;
    const qint64 first = qMax<qint64>(qMin(a, b), 0);
    const qint64 last = qMin<qint64>(qMax(a, b), qint64(steps) - 1);
    for (qint64 i = first; i <= last; ++i) {
        // Nearest to i * across / steps, computed without overflow for any two points.
        const quint64 t = quint64(i) * across;
        const quint64 offset = t / steps + (2 * (t % steps) + steps) / (2 * steps);
        const qint64 along = start + i * stepAlong;
        const qint64 side = startAcross + qint64(offset) * stepAcross;
        const qint64 x = alongX ? along : side;
        const qint64 y = alongX ? side : along;
        if (visible.contains(int(x), int(y)))
            fillPixels(m_painter, x, y, x, y, m_penColor);
    }
}

void TPainterCanvas::CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect)
{
    const QRect available = sourceRect & source.rect();
    if (available.isEmpty() || dest.isEmpty() || sourceRect.isEmpty())
        return;
    const QRect target = coveredPart(dest, sourceRect, available);
    const QRect shown = target & visibleArea();
    if (shown.isEmpty())
        return;
    // A printer enlarges a picture itself, as finely as it prints; everything else gets the
    // pixels of the averaging stretch, and only the rows and columns that can be seen.
    const bool enlarged =
        target.width() > available.width() || target.height() > available.height();
    if (m_painter.device()->devType() != QInternal::Image && enlarged) {
        m_painter.drawImage(QRectF(target), printerPictures().copyOf(source), QRectF(available));
        return;
    }
    const QRect part = shown.translated(-target.topLeft());
    QPoint offset;
    if (qint64(target.width()) * target.height() <= Stretch::KeptPixels)
        m_painter.drawImage(shown.topLeft(), Stretch::scaled(source, available, target.size()),
                            part);
    else if (QImage *bitmap = directBitmap(m_painter, offset); bitmap && !m_painter.hasClipping())
        Stretch::scaleInto(source, available, target.size(), part, *bitmap,
                           shown.topLeft() + offset);
    else
        m_painter.drawImage(shown.topLeft(),
                            Stretch::scaledPart(source, available, target.size(), part));
}

// The part of dest that the available part of sourceRect maps to, in whole pixels.
QRect TPainterCanvas::coveredPart(const QRect &dest, const QRect &sourceRect,
                                  const QRect &available)
{
    const auto map = [](qint64 offset, qint64 from, qint64 to) {
        return int((2 * offset * to + from) / (2 * from));
    };
    const int left =
        dest.left() + map(available.left() - sourceRect.left(), sourceRect.width(), dest.width());
    const int right = dest.left() + map(available.right() + 1 - sourceRect.left(),
                                        sourceRect.width(), dest.width());
    const int top =
        dest.top() + map(available.top() - sourceRect.top(), sourceRect.height(), dest.height());
    const int bottom = dest.top() + map(available.bottom() + 1 - sourceRect.top(),
                                        sourceRect.height(), dest.height());
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The device's area in the painter's coordinates: the whole of it, or as much as a translation
// and a clip leave.
QRect TPainterCanvas::visibleArea() const
{
    const QPaintDevice *device = m_painter.device();
    QRect area(0, 0, device->width(), device->height());
    const QTransform &transform = m_painter.transform();
    if (transform.type() <= QTransform::TxTranslate)
        area.translate(-qRound(transform.dx()), -qRound(transform.dy()));
    else
        area = transform.inverted().mapRect(area);
    if (m_painter.hasClipping())
        area &= m_painter.clipBoundingRect().toAlignedRect();
    return area;
}

void TPainterCanvas::applyFont()
{
    QFont font;
    if (!m_fontName.isEmpty())
        font.setFamilies(familiesFor(m_fontName));
    font.setWeight(m_fontBold ? QFont::Bold : QFont::Normal);
    // Unhinted outlines keep the letters' own advances, which are also the measured ones: the
    // spacing is even, and a text ends where its measured width says. Grey, not coloured,
    // smoothing: a page is looked at on any screen and printed.
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(pixelSize(font, m_fontHeight, m_painter.device()));
    m_painter.setFont(font);
    m_metrics.reset();
}

void TPainterCanvas::applyPen()
{
    QPen pen(m_penColor, qMax(m_penWidth, 1), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    m_painter.setPen(pen);
}
