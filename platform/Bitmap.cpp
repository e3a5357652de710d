#include "platform/Bitmap.h"

#ifdef Q_OS_LINUX
#include <cstdlib>
#include <sys/mman.h>
#endif

#ifdef Q_OS_LINUX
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
