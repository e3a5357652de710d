// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BandedJpeg.h"

#include "platform/Jpeg.h"
#include "platform/RecordedPage.h"
#include "platform/Rounding.h"
#include "platform/TextTiles.h"

#include <QImage>
#include <QThreadPool>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <vector>

namespace {

// Small enough that a few bands of the widest page stay within a few tens of megabytes, large
// enough that a band is worth handing to another thread.
constexpr qint64 BandBytes = qint64(4) << 20;
// One band being drawn, one being encoded, one ready in between.
constexpr int Bands = 3;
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

// The bands in flight between the thread that draws them and the one that encodes them.
class Pipeline {
public:
    Pipeline(const TRecordedPage &page, std::vector<QImage> &bands, int rows)
        : m_page(page)
        , m_bands(bands)
        , m_rows(rows)
    {
        for (size_t i = 0; i < bands.size(); ++i)
            m_free.push_back(i);
    }

    ~Pipeline() { stop(); }
    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;

    // False when no thread can be had.
    bool start()
    {
        m_running = drawingThread().tryStart([this] {
            drawAll();
            std::lock_guard lock(m_mutex);
            m_running = false;
            m_changed.notify_all();
        });
        return m_running;
    }

    void encodeAll(Jpeg::Encoder &encoder)
    {
        for (int k = 0; k < bandCount(m_page, m_rows); ++k) {
            const size_t band = nextDrawn();
            encoder.write(m_bands[band], rowsOf(m_page, k, m_rows));
            giveBack(band);
        }
        stop();
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    void drawAll()
    {
        try {
            for (int k = 0; k < bandCount(m_page, m_rows); ++k) {
                const size_t band = nextFree();
                if (band == Stopped)
                    return;
                m_page.drawBand(m_bands[band], k * m_rows);
                std::lock_guard lock(m_mutex);
                m_drawn.push_back(band);
                m_changed.notify_all();
            }
        } catch (...) {
            std::lock_guard lock(m_mutex);
            m_failure = std::current_exception();
            m_stopped = true;
            m_changed.notify_all();
        }
    }

    static constexpr size_t Stopped = size_t(-1);

    size_t nextFree()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stopped || !m_free.empty(); });
        if (m_stopped)
            return Stopped;
        const size_t band = m_free.front();
        m_free.pop_front();
        return band;
    }

    size_t nextDrawn()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stopped || !m_drawn.empty(); });
        if (m_drawn.empty()) {
            lock.unlock();
            stop();
            std::rethrow_exception(m_failure);
        }
        const size_t band = m_drawn.front();
        m_drawn.pop_front();
        return band;
    }

    void giveBack(size_t band)
    {
        std::lock_guard lock(m_mutex);
        m_free.push_back(band);
        m_changed.notify_all();
    }

    // Also when the encoder fails: the drawing thread is told to end and waited for.
    void stop()
    {
        std::unique_lock lock(m_mutex);
        m_stopped = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_running; });
    }

    // Qt keeps fonts and their letters per thread: one thread that lives on draws every save's
    // bands with what it loaded for the first one.
    static QThreadPool &drawingThread()
    {
        static QThreadPool pool;
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1);
        return pool;
    }

    const TRecordedPage &m_page;
    std::vector<QImage> &m_bands;
    const int m_rows;
    bool m_running = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<size_t> m_free;
    std::deque<size_t> m_drawn;
    bool m_stopped = false;
    std::exception_ptr m_failure;
};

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

bool write(const TRecordedPage &page, QIODevice &device, int rows)
{
    const QSize size = page.size();
    if (size.isEmpty())
        return true;
    rows = qMin(rows > 0 ? rows : bandRows(size.width()), size.height());
    std::vector<QImage> bands(bandCount(page, rows) > 1 ? Bands : 1);
    for (QImage &band : bands) {
        band = QImage(size.width(), rows, QImage::Format_RGB32);
        if (band.isNull())
            return false;
    }

    Jpeg::Encoder encoder(device, size, QImage::Format_RGB32);
    if (bands.size() == 1) {
        writeAtOnce(page, encoder, bands.front(), rows);
    } else {
        Pipeline pipeline(page, bands, rows);
        if (pipeline.start())
            pipeline.encodeAll(encoder);
        else // no second thread to be had: the bands are drawn and encoded in turn
            writeAtOnce(page, encoder, bands.front(), rows);
    }
    encoder.finish();
    return true;
}

} // namespace BandedJpeg
