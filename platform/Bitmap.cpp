#include "platform/Bitmap.h"

#include "platform/Parallel.h"

#ifdef Q_OS_LINUX
#include <cstdlib>
#include <sys/mman.h>
#endif

#ifdef Q_OS_LINUX
namespace {

// The system clears every new page when it is first touched, which for a big bitmap takes as
// long as drawing on it; spread over the cores it takes a fraction of that.
void touchInParallel(char *memory, size_t bytes)
{
    constexpr size_t Page = 4096;
    inParallel(bytes / Page, (size_t(32) << 20) / Page, [memory](size_t begin, size_t end) {
        for (size_t page = begin; page < end; ++page)
            memory[page * Page] = 0;
    });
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
