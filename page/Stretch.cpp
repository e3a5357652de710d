// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/Stretch.h"

#include "platform/Simd.h"

#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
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
// The rounded weight of the stretch from start to coveredEnd of a pixel of the result.
std::uint32_t coveredWeight(qint64 start, qint64 coveredEnd, int sourceLength)
{
    return std::uint32_t(((coveredEnd - start) * One * 2 + sourceLength) /
                         (2 * qint64(sourceLength)));
}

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
        const std::uint32_t total = coveredWeight(start, coveredEnd, sourceLength);
        result.weights.push_back(total - given);
        given = total;
    }
    return result;
}

// The spans of a run of columns, their weights in one array: read in one sweep per row.
struct Columns {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<std::uint32_t> weights;
};

// The same weights as span() gives, written straight into the arrays.
Columns columnsOf(int from, int count, int sourceLength, int length)
{
    Columns result;
    result.first.reserve(size_t(count));
    result.count.reserve(size_t(count));
    result.weights.reserve(size_t(count) * size_t(sourceLength / length + 2));
    for (int i = from; i < from + count; ++i) {
        const qint64 start = qint64(i) * sourceLength;
        const qint64 end = start + sourceLength;
        const int first = int(start / length);
        const int last = int((end - 1) / length);
        result.first.push_back(first);
        result.count.push_back(last - first + 1);
        std::uint32_t given = 0;
        for (int j = first; j <= last; ++j) {
            const std::uint32_t total =
                coveredWeight(start, qMin(end, qint64(j + 1) * length), sourceLength);
            result.weights.push_back(total - given);
            given = total;
        }
    }
    return result;
}

// The source's rows scaled across, kept while the rows of the result still need them. Each
// value is a channel times One; a row holds its reds, then its greens, then its blues, so that
// the loops down the rows work on each channel in a sweep the compiler vectorises.
class ScaledRows {
public:
    ScaledRows(const QImage &source, const QRect &sourceRect, const Columns &columns)
        : m_source(source)
        , m_sourceRect(sourceRect)
        , m_columns(columns)
        , m_rgb32(source.format() == QImage::Format_RGB32 ||
                  source.format() == QImage::Format_ARGB32)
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
        std::vector<std::uint32_t> scaled(m_columns.first.size() * 3);
        const uchar *line = m_source.constScanLine(m_sourceRect.top() + y);
        // In memory RGB888 is R, G, B; RGB32 is B, G, R, X on a little-endian machine.
        if (!m_rgb32)
            scaleAcross<3, 0, 1, 2>(line, scaled.data());
        else if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
            scaleAcross<4, 2, 1, 0>(line, scaled.data());
        else
            scaleAcross<4, 1, 2, 3>(line, scaled.data());
        return scaled;
    }

    template <int Step, int Red, int Green, int Blue>
    void scaleAcross(const uchar *line, std::uint32_t *scaled) const
    {
        line += m_sourceRect.left() * Step;
        const size_t width = m_columns.first.size();
        const std::uint32_t *weight = m_columns.weights.data();
        for (size_t x = 0; x < width; ++x) {
            const uchar *pixel = line + m_columns.first[x] * Step;
            std::uint32_t r = 0, g = 0, b = 0;
            for (int k = m_columns.count[x]; k > 0; --k, ++weight, pixel += Step) {
                r += *weight * pixel[Red];
                g += *weight * pixel[Green];
                b += *weight * pixel[Blue];
            }
            scaled[x] = r;
            scaled[width + x] = g;
            scaled[2 * width + x] = b;
        }
    }

    const QImage &m_source;
    const QRect m_sourceRect;
    const Columns &m_columns;
    const bool m_rgb32;
    std::map<int, std::vector<std::uint32_t>> m_rows;
};

// The three channels of a row of the result, each a sum over the source rows it covers.
struct Channels {
    const std::uint32_t *red;
    const std::uint32_t *green;
    const std::uint32_t *blue;
};

Channels channelsOf(const std::uint32_t *row, int width)
{
    return {row, row + width, row + 2 * width};
}

// Channels times One (Shift 12) or times One times One (Shift 24), rounded back to channels. A
// sum is at most 255 * One * One, which 32 bits hold.
template <int Shift>
KALIMOR_SIMD_INLINE QRgb pixelOf(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    constexpr std::uint32_t Half = std::uint32_t(1) << (Shift - 1);
    return 0xff000000u | ((r + Half) >> Shift) << 16 | ((g + Half) >> Shift) << 8 |
           ((b + Half) >> Shift);
}

template <int Shift> KALIMOR_SIMD_INLINE void packRow(Channels row, QRgb *out, int width)
{
    for (int x = 0; x < width; ++x)
        out[x] = pixelOf<Shift>(row.red[x], row.green[x], row.blue[x]);
}

// A row of the result that mixes two rows of the source (enlarged, on a block's border; shrunk
// by less than half), in one sweep.
KALIMOR_SIMD_INLINE void mixTwo(Channels first, std::uint32_t firstWeight, Channels second,
                                std::uint32_t secondWeight, QRgb *out, int width)
{
    static_assert(One * One == 1 << 24);
    for (int x = 0; x < width; ++x)
        out[x] = pixelOf<24>(firstWeight * first.red[x] + secondWeight * second.red[x],
                             firstWeight * first.green[x] + secondWeight * second.green[x],
                             firstWeight * first.blue[x] + secondWeight * second.blue[x]);
}

KALIMOR_SIMD_INLINE void addWeighted(const std::uint32_t *row, std::uint32_t weight,
                                     std::uint32_t *total, size_t values)
{
    for (size_t i = 0; i < values; ++i)
        total[i] += weight * row[i];
}

KALIMOR_SIMD_INLINE void writeRowLoops(ScaledRows &rows, const Span &span, QRgb *out, int width,
                                       std::vector<std::uint32_t> &sum)
{
    // A row of the result within one row of the source (enlarged): its weight is One, and the
    // sum is that row's values times One, rounded the same way without summing.
    if (span.weights.size() == 1) {
        packRow<12>(channelsOf(rows.row(span.first).data(), width), out, width);
        return;
    }
    if (span.weights.size() == 2) {
        const Channels first = channelsOf(rows.row(span.first).data(), width);
        const Channels second = channelsOf(rows.row(span.first + 1).data(), width);
        mixTwo(first, span.weights[0], second, span.weights[1], out, width);
        return;
    }
    const size_t values = size_t(width) * 3;
    sum.assign(values, 0);
    for (size_t k = 0; k < span.weights.size(); ++k)
        addWeighted(rows.row(span.first + int(k)).data(), span.weights[k], sum.data(), values);
    packRow<24>(channelsOf(sum.data(), width), out, width);
}

#if KALIMOR_AVX2
KALIMOR_TARGET_AVX2 void writeRowAvx2(ScaledRows &rows, const Span &span, QRgb *out, int width,
                                      std::vector<std::uint32_t> &sum)
{
    writeRowLoops(rows, span, out, width, sum);
}
#endif

void writeRow(ScaledRows &rows, const Span &span, QRgb *out, int width,
              std::vector<std::uint32_t> &sum)
{
#if KALIMOR_AVX2
    if (Simd::avx2()) {
        writeRowAvx2(rows, span, out, width, sum);
        return;
    }
#endif
    writeRowLoops(rows, span, out, width, sum);
}

bool readable(const QImage &source)
{
    return source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32 ||
           source.format() == QImage::Format_RGB888;
}

} // namespace

namespace Stretch {

bool scaleInto(const QImage &source, const QRect &sourceRect, QSize size, const QRect &part,
               QImage &target, QPoint at)
{
    const QRect wanted = part & QRect(QPoint(0, 0), size);
    if (wanted.isEmpty() || sourceRect.isEmpty() || !source.rect().contains(sourceRect))
        return false;
    if (!readable(source)) {
        const QImage converted = source.copy(sourceRect).convertToFormat(QImage::Format_RGB32);
        return scaleInto(converted, converted.rect(), size, part, target, at);
    }
    at += wanted.topLeft() - part.topLeft();
    const Columns columns =
        columnsOf(wanted.left(), wanted.width(), sourceRect.width(), size.width());
    ScaledRows rows(source, sourceRect, columns);
    std::vector<std::uint32_t> sum;
    Span previous;
    for (int y = 0; y < wanted.height(); ++y) {
        const Span row = span(wanted.top() + y, sourceRect.height(), size.height());
        auto *out = reinterpret_cast<QRgb *>(target.scanLine(at.y() + y)) + at.x();
        // Enlarged, most rows of the result cover a single row of the source, as their
        // neighbours do.
        if (y > 0 && row.first == previous.first && row.weights == previous.weights)
            std::memcpy(out, target.constScanLine(at.y() + y - 1) + qsizetype(at.x()) * 4,
                        size_t(wanted.width()) * 4);
        else
            writeRow(rows, row, out, wanted.width(), sum);
        rows.dropAbove(row.first);
        previous = row;
    }
    return true;
}

QImage scaledPart(const QImage &source, const QRect &sourceRect, QSize size, const QRect &part)
{
    const QRect wanted = part & QRect(QPoint(0, 0), size);
    if (wanted.isEmpty() || sourceRect.isEmpty() || !source.rect().contains(sourceRect))
        return QImage();
    QImage result(wanted.size(), QImage::Format_RGB32);
    if (!result.isNull())
        scaleInto(source, sourceRect, size, wanted, result, QPoint(0, 0));
    return result;
}

QImage scaled(const QImage &source, const QRect &sourceRect, QSize size)
{
    struct Kept {
        qint64 key;
        QRect sourceRect;
        QSize size;
        QImage image;
    };
    static std::mutex mutex;
    static std::list<Kept> kept; // the most recently used first
    constexpr size_t Capacity = 8;

    const bool small = qint64(size.width()) * size.height() <= KeptPixels;
    if (small) {
        std::lock_guard lock(mutex);
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (it->key == source.cacheKey() && it->sourceRect == sourceRect && it->size == size) {
                kept.splice(kept.begin(), kept, it);
                return kept.front().image;
            }
        }
    }
    const QImage result = scaledPart(source, sourceRect, size, QRect(QPoint(0, 0), size));
    if (small && !result.isNull()) {
        std::lock_guard lock(mutex);
        kept.push_front({source.cacheKey(), sourceRect, size, result});
        if (kept.size() > Capacity)
            kept.pop_back();
    }
    return result;
}

} // namespace Stretch
