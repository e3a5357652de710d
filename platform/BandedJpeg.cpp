// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BandedJpeg.h"

#include "platform/Jpeg.h"
#include "platform/RecordedPage.h"
#include "platform/Rounding.h"
#include "platform/TextTiles.h"

#include <QImage>
#include <QThread>
#include <QThreadPool>

#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Small enough that a few bands of the widest page stay within a few tens of megabytes, large
// enough that a band is worth handing to another thread.
constexpr qint64 BandBytes = qint64(4) << 20;
// Besides a band for each drawing thread, one being encoded and one ready in between.
constexpr int MaxDrawers = 2;
constexpr int SmallPageBands = 8;

int bandCount(const TRecordedPage &page, int rows)
{
    return (page.size().height() + rows - 1) / rows;
}

// The band's rows of the page, the last band cut to the page's bottom.
int rowsOf(const TRecordedPage &page, int band, int rows)
{
    return qMin(rows, page.size().height() - band * rows);
}

void writeAtOnce(const TRecordedPage &page, Jpeg::Encoder &encoder, QImage &band, int rows)
{
    for (int k = 0; k < bandCount(page, rows); ++k) {
        page.drawBand(band, k * rows);
        encoder.write(band, rowsOf(page, k, rows));
    }
}

// The bands in flight between the threads that draw them and the one that encodes them. Each
// drawing thread takes every n-th band; a band is begun only while it is among the next few
// that the encoder will want, so that the one it waits for always finds a free bitmap.
class Pipeline {
public:
    Pipeline(const TRecordedPage &page, std::vector<QImage> &bands, int rows, int drawers)
        : m_page(page)
        , m_bands(bands)
        , m_rows(rows)
        , m_drawers(drawers)
    {
        for (size_t i = 0; i < bands.size(); ++i)
            m_free.push_back(i);
    }

    ~Pipeline() { stop(); }
    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;

    void start()
    {
        for (int d = 0; d < m_drawers; ++d) {
            {
                std::lock_guard lock(m_mutex);
                ++m_running;
            }
            drawingThreads().start([this, d] {
                drawEvery(d);
                std::lock_guard lock(m_mutex);
                --m_running;
                m_changed.notify_all();
            });
        }
    }

    void encodeAll(Jpeg::Encoder &encoder)
    {
        for (int k = 0; k < bandCount(m_page, m_rows); ++k) {
            const size_t band = drawn(k);
            encoder.write(m_bands[band], rowsOf(m_page, k, m_rows));
            giveBack(band);
        }
        stop();
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    void drawEvery(int first)
    {
        try {
            for (int k = first; k < bandCount(m_page, m_rows); k += m_drawers) {
                const size_t band = freeBandFor(k);
                if (band == Stopped)
                    return;
                m_page.drawBand(m_bands[band], k * m_rows);
                std::lock_guard lock(m_mutex);
                m_drawn[k] = band;
                m_changed.notify_all();
            }
        } catch (...) {
            std::lock_guard lock(m_mutex);
            if (!m_failure)
                m_failure = std::current_exception();
            m_stopped = true;
            m_changed.notify_all();
        }
    }

    static constexpr size_t Stopped = size_t(-1);

    size_t freeBandFor(int k)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] {
            return m_stopped || (!m_free.empty() && k < m_next + int(m_bands.size()));
        });
        if (m_stopped)
            return Stopped;
        const size_t band = m_free.front();
        m_free.pop_front();
        return band;
    }

    size_t drawn(int k)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stopped || m_drawn.count(k) > 0; });
        const auto found = m_drawn.find(k);
        if (found == m_drawn.end()) {
            lock.unlock();
            stop();
            std::rethrow_exception(m_failure);
        }
        const size_t band = found->second;
        m_drawn.erase(found);
        return band;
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

    // Qt keeps fonts and their letters per thread: threads that live on draw every save's
    // bands with what they loaded for the first one.
    static QThreadPool &drawingThreads()
    {
        static QThreadPool pool;
        pool.setMaxThreadCount(MaxDrawers);
        pool.setExpiryTimeout(-1);
        return pool;
    }

    const TRecordedPage &m_page;
    std::vector<QImage> &m_bands;
    const int m_rows;
    const int m_drawers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<size_t> m_free;
    std::map<int, size_t> m_drawn;
    int m_next = 0;
    int m_running = 0;
    bool m_stopped = false;
    std::exception_ptr m_failure;
};

// One thread draws faster than the encoder encodes, but for the biggest pages: there big
// letters and stretched drawings take as long as encoding, and two threads share them.
int drawersFor(QSize size)
{
    constexpr qint64 Big = qint64(256) << 20;
    return qint64(size.width()) * size.height() >= Big && QThread::idealThreadCount() > 2 ? 2 : 1;
}

} // namespace

namespace BandedJpeg {

int bandRows(int width)
{
    const qint64 fitting = BandBytes / (qint64(qMax(width, 1)) * 4);
    // A small page in a few bands too: drawing them while the encoder works pays for the thread.
    const qint64 height = pictureHeight(width);
    const qint64 rows = qMin(fitting, (height + SmallPageBands - 1) / SmallPageBands);
    // Whole tiles of big text, so that each tile is drawn once.
    return int(qBound(qint64(1), rows / TextTiles::Rows, qint64(2048)) * TextTiles::Rows);
}

bool write(const TRecordedPage &page, QIODevice &device, int rows, int drawers)
{
    const QSize size = page.size();
    if (size.isEmpty())
        return true;
    rows = qMin(rows > 0 ? rows : bandRows(size.width()), size.height());
    drawers = qBound(1, drawers > 0 ? drawers : drawersFor(size), MaxDrawers);
    std::vector<QImage> bands(bandCount(page, rows) > 1 ? size_t(drawers) + 2 : 1);
    for (QImage &band : bands) {
        band = QImage(size.width(), rows, QImage::Format_RGB32);
        if (band.isNull())
            return false;
    }

    Jpeg::Encoder encoder(device, size, QImage::Format_RGB32);
    if (bands.size() == 1) {
        writeAtOnce(page, encoder, bands.front(), rows);
    } else {
        Pipeline pipeline(page, bands, rows, drawers);
        pipeline.start();
        pipeline.encodeAll(encoder);
    }
    encoder.finish();
    return true;
}

} // namespace BandedJpeg
