// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Stretch.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace {

// The weights are fixed point numbers whose sum for one pixel of the result is One: integer
// arithmetic gives the same result on every machine and in every order of the rows.
constexpr std::uint32_t One = 4096;

// The source pixels that one pixel of the result covers along one axis, with their weights.
struct Span {
    int first = 0;
    std::vector<std::uint32_t> weights;
};

// Along an axis of sourceLength pixels scaled to length: pixel i of the result covers the
// source from i * sourceLength / length to (i + 1) * sourceLength / length. Counted in units of
// 1 / length of a source pixel, source pixel j covers [j * length, (j + 1) * length) and pixel i
// of the result [i * sourceLength, (i + 1) * sourceLength). The weights are the rounded running
// sums of the overlaps, differenced, so that they always add up to exactly One.
Span span(int i, int sourceLength, int length)
{
    const qint64 start = qint64(i) * sourceLength;
    const qint64 end = start + sourceLength;
    Span result;
    result.first = int(start / length);
    const int last = int((end - 1) / length);
    std::uint32_t given = 0;
    for (int j = result.first; j <= last; ++j) {
        const qint64 coveredEnd = qMin(end, qint64(j + 1) * length);
        const std::uint32_t total =
            std::uint32_t(((coveredEnd - start) * One * 2 + sourceLength) / (2 * qint64(sourceLength)));
        result.weights.push_back(total - given);
        given = total;
    }
    return result;
}

std::vector<Span> spans(int from, int count, int sourceLength, int length)
{
    std::vector<Span> result;
    result.reserve(size_t(count));
    for (int i = from; i < from + count; ++i)
        result.push_back(span(i, sourceLength, length));
    return result;
}

// The source's rows scaled across, kept while the rows of the result still need them. Each
// value is a channel times One.
class ScaledRows {
public:
    ScaledRows(const QImage &source, const QRect &sourceRect, const std::vector<Span> &columns)
        : m_source(source)
        , m_sourceRect(sourceRect)
        , m_columns(columns)
        , m_rgb32(source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32)
    {
    }

    const std::vector<std::uint32_t> &row(int y)
    {
        auto found = m_rows.find(y);
        if (found == m_rows.end())
            found = m_rows.emplace(y, scaleAcross(y)).first;
        return found->second;
    }

    // Rows above y are not asked for again: the rows of the result go downwards.
    void dropAbove(int y) { m_rows.erase(m_rows.begin(), m_rows.lower_bound(y)); }

private:
    std::vector<std::uint32_t> scaleAcross(int y) const
    {
        std::vector<std::uint32_t> scaled(m_columns.size() * 3);
        const uchar *line = m_source.constScanLine(m_sourceRect.top() + y);
        // In memory RGB32 is B, G, R, X on a little-endian machine, RGB888 is R, G, B.
        const int step = m_rgb32 ? 4 : 3;
        const int red = m_rgb32 && Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 2 : (m_rgb32 ? 1 : 0);
        const int green = m_rgb32 && Q_BYTE_ORDER != Q_LITTLE_ENDIAN ? 2 : 1;
        const int blue = m_rgb32 && Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 0 : (m_rgb32 ? 3 : 2);
        for (size_t x = 0; x < m_columns.size(); ++x) {
            const Span &column = m_columns[x];
            const uchar *pixel = line + (m_sourceRect.left() + column.first) * step;
            std::uint32_t r = 0, g = 0, b = 0;
            for (const std::uint32_t weight : column.weights) {
                r += weight * pixel[red];
                g += weight * pixel[green];
                b += weight * pixel[blue];
                pixel += step;
            }
            scaled[3 * x] = r;
            scaled[3 * x + 1] = g;
            scaled[3 * x + 2] = b;
        }
        return scaled;
    }

    const QImage &m_source;
    const QRect m_sourceRect;
    const std::vector<Span> &m_columns;
    const bool m_rgb32;
    std::map<int, std::vector<std::uint32_t>> m_rows;
};

// Values that are a channel times One times One, rounded back to a channel.
QRgb pixelOf(std::uint64_t r, std::uint64_t g, std::uint64_t b)
{
    constexpr std::uint64_t Scale = std::uint64_t(One) * One;
    const auto channel = [](std::uint64_t v) { return int((v + Scale / 2) / Scale); };
    return qRgb(channel(r), channel(g), channel(b));
}

void writeRow(ScaledRows &rows, const Span &span, QRgb *out, int width)
{
    std::vector<std::uint64_t> sum(size_t(width) * 3, 0);
    for (size_t k = 0; k < span.weights.size(); ++k) {
        const std::vector<std::uint32_t> &row = rows.row(span.first + int(k));
        const std::uint64_t weight = span.weights[k];
        for (size_t i = 0; i < sum.size(); ++i)
            sum[i] += weight * row[i];
    }
    for (int x = 0; x < width; ++x)
        out[x] = pixelOf(sum[3 * size_t(x)], sum[3 * size_t(x) + 1], sum[3 * size_t(x) + 2]);
}

} // namespace

namespace Stretch {

QImage scaledPart(const QImage &source, const QRect &sourceRect, QSize size, const QRect &part)
{
    const QRect wanted = part & QRect(QPoint(0, 0), size);
    if (wanted.isEmpty() || sourceRect.isEmpty() || !source.rect().contains(sourceRect))
        return QImage();
    const bool readable = source.format() == QImage::Format_RGB32 ||
                          source.format() == QImage::Format_ARGB32 ||
                          source.format() == QImage::Format_RGB888;
    if (!readable) {
        const QImage converted = source.copy(sourceRect).convertToFormat(QImage::Format_RGB32);
        return scaledPart(converted, converted.rect(), size, part);
    }

    QImage result(wanted.size(), QImage::Format_RGB32);
    if (result.isNull())
        return result;
    const std::vector<Span> columns =
        spans(wanted.left(), wanted.width(), sourceRect.width(), size.width());
    ScaledRows rows(source, sourceRect, columns);
    Span previous;
    for (int y = 0; y < wanted.height(); ++y) {
        const Span row = span(wanted.top() + y, sourceRect.height(), size.height());
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        // Enlarged, most rows of the result cover a single row of the source, as their
        // neighbours do.
        if (y > 0 && row.first == previous.first && row.weights == previous.weights)
            std::memcpy(out, result.constScanLine(y - 1), size_t(wanted.width()) * 4);
        else
            writeRow(rows, row, out, wanted.width());
        rows.dropAbove(row.first);
        previous = row;
    }
    return result;
}

} // namespace Stretch
