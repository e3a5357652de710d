#include "platform/Bitmap.h"

#ifdef Q_OS_LINUX
#include <algorithm>
#include <cstdlib>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <vector>
#endif

#ifdef Q_OS_LINUX
namespace {

// The system clears every new page when it is first touched, which for a big bitmap takes as
// long as drawing on it; spread over the cores it takes a fraction of that. Only memory is
// touched on the helper threads, and where none can be started the drawing touches it later.
void touchInParallel(char *memory, size_t bytes)
{
    constexpr size_t WorthSharing = size_t(32) << 20;
    constexpr size_t Page = 4096;
    const unsigned cores = std::min(8u, std::thread::hardware_concurrency());
    if (bytes < WorthSharing || cores < 2)
        return;
    const size_t share = (bytes / cores + Page - 1) / Page * Page;
    std::vector<std::thread> workers;
    try {
        for (unsigned i = 0; i < cores; ++i) {
            const size_t begin = std::min(bytes, i * share);
            const size_t end = std::min(bytes, begin + share);
            workers.emplace_back([=] {
                for (size_t at = begin; at < end; at += Page)
                    memory[at] = 0;
            });
        }
    } catch (const std::system_error &) {
    }
    for (std::thread &worker : workers)
        worker.join();
}

} // namespace

// A big bitmap is first touched page by page as it is drawn. Mapped in the system's huge pages
// (2 MB) rather than its small ones, it needs a few hundred page faults where it would need tens
// of thousands, which otherwise cost about as much time as drawing the plan itself.
QImage newBitmap(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    constexpr size_t HugePage = size_t(2) << 20;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    const size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    void *pixels = std::aligned_alloc(HugePage, rounded);
    if (!pixels)
        return QImage();
    madvise(pixels, rounded, MADV_HUGEPAGE);
    touchInParallel(static_cast<char *>(pixels), rounded);
    return QImage(
        static_cast<uchar *>(pixels), width, height, qsizetype(width) * 4, QImage::Format_RGB32,
        [](void *memory) { std::free(memory); }, pixels);
}
#else
QImage newBitmap(int width, int height)
{
    return QImage(width, height, QImage::Format_RGB32);
}
#endif
