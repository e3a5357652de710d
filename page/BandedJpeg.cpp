// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/BandedJpeg.h"

#include "page/RecordedPage.h"
#include "page/TextTiles.h"
#include "platform/JoinableThread.h"
#include "platform/Jpeg.h"
#include "platform/Rounding.h"
#include "platform/Simd.h"

#include <QImage>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

namespace {

// Small enough that a few bands of the widest page stay within a few tens of megabytes, large
// enough that a band is worth handing to another thread.
constexpr qint64 BandBytes = qint64(4) << 20;
// All the bands in flight together: the one being encoded, one for each drawing thread, and as
// many drawn ahead as fit. The drawing runs ahead through the cheap rows (margins, lines of
// small text) and so keeps pace through the dear ones (big letters, stretched drawings), and a
// drawing thread that runs ahead is seldom put to sleep and woken again: each waking is a chance
// for the system to put it on the encoder's processor, where the two take turns instead of
// working together. At the widest pages a band of whole tiles is some 6 MB, and only the bands
// being drawn and encoded fit.
constexpr qint64 InFlightBytes = qint64(16) << 20;
constexpr int MaxDrawers = 3;
constexpr int SmallPageBands = 8;
// A band is drawn while the encoder works through the one before. Short bands let the drawing
// keep pace where its rows cost the most (a picture cell stretched across the whole band), and
// stay in the caches between the drawing and the encoding.
constexpr int MostBandRows = 64;

// The drawing threads make each band's samples too, which leaves the encoder only the
// compression. Where the samples are made in AVX2 one keeps pace with it at every width, and
// where it falls behind (the rows of stretched drawings and of the header's letters) the
// encoder draws too rather than wait; a second one only adds the moving of bands between more
// processors. Made in SSE2 the samples take twice as long: there a second one keeps pace, where
// it has a processor of its own (sharing the two with the encoder, it makes the save slower)
// and a band for each of the three fits within the bytes allowed for the bands (not at the
// widest pages, whose bands are some 6 MB). More only contend with the encoder for the memory.
int defaultDrawers(int width, int rows)
{
    const qint64 band = qint64(width) * rows * 4;
    return !Simd::avx2() && QThread::idealThreadCount() > 2 && 3 * band <= InFlightBytes ? 2 : 1;
}

// Where the page's bands begin. The first ones are small, growing to the given height, so that
// the encoder can start at once; explicit heights (uniform) are kept as they are given.
//
// A band is drawn straight into a bitmap of the largest band's height: one taller than its
// bitmap would be drawn over the memory beyond it. So the geometry is checked where the bands
// are made and where each meets its bitmap, in every build: a fault there stops the program at
// once, saying what went wrong, instead of corrupting what lies past the bitmap.
class Bands {
public:
    Bands(int height, int most, int first)
    {
        for (int top = 0, next = first; top < height; top += next, next = qMin(2 * next, most))
            m_tops.push_back(top);
        m_tops.push_back(height);
        for (int k = 0; k < count(); ++k) {
            if (rows(k) < 1 || rows(k) > most)
                qFatal("Band %d of a page %d rows high has %d rows, not 1 to %d", k, height,
                       rows(k), most);
        }
    }

    int count() const { return int(m_tops.size()) - 1; }
    int top(int k) const { return m_tops[size_t(k)]; }
    int rows(int k) const { return m_tops[size_t(k) + 1] - m_tops[size_t(k)]; }

    // Whether every band but the last is a whole number of groups of that many rows.
    bool inGroupsOf(int group) const
    {
        for (int k = 0; k + 1 < count(); ++k) {
            if (rows(k) % group != 0)
                return false;
        }
        return true;
    }

    // The first rows of the bitmap, as many as band k has, without a copy.
    QImage of(QImage &bitmap, int k) const
    {
        QImage band(bitmap.bits(), bitmap.width(), rows(k), bitmap.bytesPerLine(), bitmap.format());
        if (band.height() != rows(k) || band.height() > bitmap.height())
            qFatal("Band %d of %d rows is made %d rows high on a bitmap of %d", k, rows(k),
                   band.height(), bitmap.height());
        return band;
    }

private:
    std::vector<int> m_tops;
};

// The threads that draw the bands. They live on from one save to the next, because Qt keeps
// fonts and their letters per thread: a thread that lives on draws every save's bands with what
// it loaded for the first one. The jobs are handed over under a mutex and a condition variable of
// the standard library, which ThreadSanitizer follows, so that a run of it sees exactly what
// happens between the threads.
class DrawingThreads {
public:
    explicit DrawingThreads(int most)
        : m_most(size_t(most))
    {
    }

    ~DrawingThreads()
    {
        {
            std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_work.notify_all();
        for (JoinableThread &thread : m_threads)
            thread.join();
    }

    DrawingThreads(const DrawingThreads &) = delete;
    DrawingThreads &operator=(const DrawingThreads &) = delete;

    // Runs the job on one of the threads: an idle one, else a new one while there are fewer
    // than the most, else the first to be free. False, with the job not taken, when there is
    // no thread and none can be started.
    bool start(std::function<void()> job)
    {
        std::lock_guard lock(m_mutex);
        if (m_idle <= m_jobs.size() && m_threads.size() < m_most) {
            try {
                m_threads.emplace_back([this] { serve(); });
            } catch (const std::system_error &) {
                if (m_threads.empty())
                    return false;
            }
        }
        m_jobs.push_back(std::move(job));
        m_work.notify_one();
        return true;
    }

private:
    void serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            ++m_idle;
            m_work.wait(lock, [this] { return m_ending || !m_jobs.empty(); });
            --m_idle;
            if (m_jobs.empty())
                return;
            const std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    const size_t m_most;
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::deque<std::function<void()>> m_jobs;
    std::vector<JoinableThread> m_threads;
    size_t m_idle = 0;
    bool m_ending = false;
};

DrawingThreads &drawingThreads()
{
    static DrawingThreads threads(MaxDrawers);
    return threads;
}

// Runs the job on that many drawing threads. Each is counted in before it is handed over and
// out once it has run, or at once when no thread takes it, and then no more are started: the
// caller waits for the count to fall back before what the jobs use goes away.
void startDrawers(int count, const std::function<void()> &job, const std::function<void()> &in,
                  const std::function<void()> &out)
{
    for (int d = 0; d < count; ++d) {
        in();
        if (!drawingThreads().start([job, out] {
                job();
                out();
            })) {
            out();
            return;
        }
    }
}

// Draws the page's bands one after another into the one bitmap, handing each on as it is drawn.
template <typename Drawn>
void drawBandByBand(const TRecordedPage &page, const Bands &bands, QImage &bitmap, Drawn drawn)
{
    for (int k = 0; k < bands.count(); ++k) {
        QImage band = bands.of(bitmap, k);
        page.drawBand(band, bands.top(k));
        drawn(band);
    }
}

// The bands in flight between the threads that draw them and the one that encodes them. Each
// drawing thread takes the next band not yet begun, so that one slow band (big letters, a
// stretched drawing) holds up no other; a band is begun only while it is among the next few
// that the encoder will want, so that the one it waits for always finds a free bitmap. The
// encoder, when the band it wants is not drawn yet, draws the next one itself.
class Pipeline {
public:
    Pipeline(const TRecordedPage &page, const Bands &geometry, std::vector<QImage> &bands,
             int drawers, bool samples)
        : m_page(page)
        , m_geometry(geometry)
        , m_bands(bands)
        , m_drawers(drawers)
        , m_samples(samples)
    {
        for (size_t i = 0; i < bands.size(); ++i)
            m_free.push_back(i);
    }

    ~Pipeline() { stop(); }
    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;

    // Without a thread the encoder draws every band itself.
    void start()
    {
        startDrawers(
            m_drawers, [this] { drawInTurn(); },
            [this] {
                std::lock_guard lock(m_mutex);
                ++m_running;
            },
            [this] {
                std::lock_guard lock(m_mutex);
                --m_running;
                m_changed.notify_all();
            });
    }

    void encodeAll(Jpeg::Encoder &encoder)
    {
        for (int k = 0; k < m_geometry.count(); ++k) {
            const size_t band = drawn(k);
            encoder.write(m_bands[band], m_geometry.rows(k));
            giveBack(band);
        }
        stop();
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    void drawInTurn()
    {
        try {
            for (;;) {
                int k = 0;
                const size_t band = nextBand(k);
                if (band == Stopped)
                    return;
                draw(k, band);
            }
        } catch (...) {
            std::lock_guard lock(m_mutex);
            if (!m_failure)
                m_failure = std::current_exception();
            m_stopped = true;
            m_changed.notify_all();
        }
    }

    void draw(int k, size_t band)
    {
        QImage pixels = m_geometry.of(m_bands[band], k);
        m_page.drawBand(pixels, m_geometry.top(k));
        if (m_samples)
            Jpeg::makeSamples(pixels, m_geometry.rows(k));
        std::lock_guard lock(m_mutex);
        m_drawn[k] = band;
        m_changed.notify_all();
    }

    static constexpr size_t Stopped = size_t(-1);

    // Whether the next band may be begun: a bitmap is free for it, and it is among the next few
    // that the encoder will want.
    bool canBegin() const
    {
        return m_begun < m_geometry.count() && !m_free.empty() &&
               m_begun < m_next + int(m_bands.size());
    }

    // Takes the next band to be drawn, and a free bitmap for it.
    size_t begin(int &k)
    {
        k = m_begun++;
        const size_t band = m_free.front();
        m_free.pop_front();
        return band;
    }

    // A free bitmap and the band k to draw into it, or Stopped once every band is begun.
    size_t nextBand(int &k)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock,
                       [&] { return m_stopped || m_begun == m_geometry.count() || canBegin(); });
        if (m_stopped || m_begun == m_geometry.count())
            return Stopped;
        return begin(k);
    }

    // The bitmap of band k once it is drawn. Rather than wait for it, the encoder draws the next
    // band itself where it may: band k itself when no thread has begun it yet, or a later one,
    // which no thread then has to draw while the encoder waits again.
    size_t drawn(int k)
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            const auto found = m_drawn.find(k);
            if (found != m_drawn.end()) {
                const size_t band = found->second;
                m_drawn.erase(found);
                return band;
            }
            if (m_stopped) {
                lock.unlock();
                stop();
                std::rethrow_exception(m_failure);
            }
            if (canBegin()) {
                int next = 0;
                const size_t band = begin(next);
                lock.unlock();
                draw(next, band);
                lock.lock();
                continue;
            }
            m_changed.wait(lock);
        }
    }

    void giveBack(size_t band)
    {
        std::lock_guard lock(m_mutex);
        m_free.push_back(band);
        ++m_next;
        m_changed.notify_all();
    }

    // Also when the encoder fails: the drawing threads are told to end and waited for.
    void stop()
    {
        std::unique_lock lock(m_mutex);
        m_stopped = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_running == 0; });
    }

    const TRecordedPage &m_page;
    const Bands &m_geometry;
    std::vector<QImage> &m_bands;
    const int m_drawers;
    const bool m_samples;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<size_t> m_free;
    std::map<int, size_t> m_drawn;
    int m_next = 0;
    int m_begun = 0;
    int m_running = 0;
    bool m_stopped = false;
    std::exception_ptr m_failure;
};

// As many bitmaps as the drawers and the encoder use at once, and as many more as fit within the
// bytes allowed for them all, up to one for every band.
size_t bitmapsFor(const Bands &bands, int width, int rows, int drawers)
{
    if (bands.count() == 1)
        return 1;
    const qint64 bytes = qint64(width) * rows * 4;
    return size_t(qBound(qint64(drawers) + 1, InFlightBytes / bytes, qint64(bands.count())));
}

// The bitmaps of the last save, kept for the next one while they are small (a page of the
// usual widths). Memory fresh from the system costs a page fault for every few kilobytes the
// first time it is drawn on, and the first bands are drawn while the encoder waits for them.
class KeptBitmaps {
public:
    // Bitmaps of that size, as many as asked for; none when their memory cannot be had.
    std::vector<QImage> take(QSize size, size_t count)
    {
        std::vector<QImage> bitmaps;
        {
            std::lock_guard lock(m_mutex);
            bitmaps.swap(m_kept);
        }
        if (!bitmaps.empty() && bitmaps.front().size() != size)
            bitmaps.clear();
        bitmaps.resize(qMin(bitmaps.size(), count));
        while (bitmaps.size() < count) {
            QImage bitmap(size, QImage::Format_RGB32);
            if (bitmap.isNull())
                return {};
            bitmaps.push_back(std::move(bitmap));
        }
        return bitmaps;
    }

    void give(std::vector<QImage> bitmaps)
    {
        qint64 bytes = 0;
        for (const QImage &bitmap : bitmaps)
            bytes += bitmap.sizeInBytes();
        if (bytes > KeptBytes)
            return;
        std::lock_guard lock(m_mutex);
        m_kept = std::move(bitmaps);
    }

private:
    static constexpr qint64 KeptBytes = qint64(16) << 20;
    std::mutex m_mutex;
    std::vector<QImage> m_kept;
};

KeptBitmaps &keptBitmaps()
{
    static KeptBitmaps kept;
    return kept;
}

// The page's bands drawn one after another into one bitmap of a band's size, kept nowhere. A
// drawing that cannot be read is told when the page is saved.
void drawEveryBand(const TRecordedPage &page, const Bands &bands, int width, int rows)
{
    try {
        QImage bitmap(width, rows, QImage::Format_RGB32);
        if (!bitmap.isNull())
            drawBandByBand(page, bands, bitmap, [](const QImage &) {});
    } catch (...) {
    }
}

} // namespace

namespace BandedJpeg {

void warmUp(const TRecordedPage &page)
{
    const QSize size = page.size();
    if (size.isEmpty())
        return;
    const int rows = qMin(bandRows(size.width()), size.height());
    const Bands geometry(size.height(), rows, qMin(rows, TextTiles::Rows));
    std::mutex mutex;
    std::condition_variable finished;
    int drawing = 0;
    startDrawers(
        defaultDrawers(size.width(), rows),
        [&] { drawEveryBand(page, geometry, size.width(), rows); },
        [&] {
            std::lock_guard lock(mutex);
            ++drawing;
        },
        [&] {
            std::lock_guard lock(mutex);
            --drawing;
            finished.notify_all();
        });
    drawEveryBand(page, geometry, size.width(), rows);
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return drawing == 0; });
}

int bandRows(int width)
{
    const qint64 fitting = BandBytes / (qint64(qMax(width, 1)) * 4);
    // A small page in a few bands too: drawing them while the encoder works pays for the thread.
    const qint64 height = pictureHeight(width);
    const qint64 rows =
        std::min({fitting, (height + SmallPageBands - 1) / SmallPageBands, qint64(MostBandRows)});
    // Whole tiles of big text, so that each tile is drawn once.
    return int(qBound(qint64(1), rows / TextTiles::Rows, qint64(2048)) * TextTiles::Rows);
}

bool write(const TRecordedPage &page, QIODevice &device, int rows, int drawers)
{
    const QSize size = page.size();
    if (size.isEmpty())
        return true;
    const bool given = rows > 0;
    rows = qMin(given ? rows : bandRows(size.width()), size.height());
    const Bands geometry(size.height(), rows, given ? rows : qMin(rows, TextTiles::Rows));
    drawers = qBound(1, drawers > 0 ? drawers : defaultDrawers(size.width(), rows), MaxDrawers);
    std::vector<QImage> bitmaps = keptBitmaps().take(
        QSize(size.width(), rows), bitmapsFor(geometry, size.width(), rows, drawers));
    if (bitmaps.empty())
        return false;

    if (bitmaps.size() == 1) {
        Jpeg::Encoder encoder(device, size, QImage::Format_RGB32);
        drawBandByBand(page, geometry, bitmaps.front(),
                       [&](const QImage &band) { encoder.write(band); });
        encoder.finish();
    } else {
        // The thread that draws a band makes its samples too: the encoder only compresses.
        const bool samples =
            Jpeg::holdsSamples(size.width()) && geometry.inGroupsOf(Jpeg::SampleRows);
        Jpeg::Encoder encoder(device, size, QImage::Format_RGB32,
                              samples ? Jpeg::Encoder::Input::Samples
                                      : Jpeg::Encoder::Input::Pixels);
        Pipeline pipeline(page, geometry, bitmaps, drawers, samples);
        pipeline.start();
        pipeline.encodeAll(encoder);
        encoder.finish();
    }
    keptBitmaps().give(std::move(bitmaps));
    return true;
}

} // namespace BandedJpeg
