// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Jpeg.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Simd.h"
#include "platform/WholeFile.h"

#if KALIMOR_AVX2
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDevice>

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs size_t and FILE declared first
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <jpeglib.h>
// jerror.h after jpeglib.h, as the library asks.
#include <jerror.h>

// How the codec leaves libjpeg on an error. libjpeg reports a fatal error by calling the error
// manager's error_exit, which must not return. Ours longjmps back to the codec function that
// called into the library. A longjmp must not skip a C++ destructor, so every call into the
// library goes through failed(): the jump buffer is set in that small frame, which holds
// nothing with a destructor, and the call it makes holds none either while it is inside the
// library; the codec objects, images and buffers live in the frames above it. Back in the
// codec, the libjpeg object is destroyed first and only then is the C++ error thrown, so no
// exception ever passes through the library's C frames.

namespace {

constexpr size_t BufferSize = 64 * 1024;

// The most memory one decode may take inside libjpeg. A sequential picture is decoded a few
// rows at a time, whatever its size; a progressive or multi-scan one needs its whole image of
// coefficients (two bytes for every sample of every component) before the first row comes out.
// A header of a few bytes can declare billions of them, so past this limit the library refuses
// the picture (JERR_NO_BACKING_STORE: it keeps nothing on disk) instead of taking the memory.
constexpr long MaxDecodeMemory = 256L * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void exitToCodec(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

// Warnings and traces are not shown anywhere: the program has no console and no log.
void ignoreMessage(j_common_ptr) {}

jpeg_error_mgr *initErrorManager(ErrorManager &errors)
{
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = exitToCodec;
    errors.pub.output_message = ignoreMessage;
    return &errors.pub;
}

// libjpeg only warns about damaged image data, and makes up what it cannot read. A picture
// that is checked in full refuses such data like any other damage.
bool isDamagedData(int code)
{
    switch (code) {
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_JPEG_EOF:
        return true;
    default:
        return false;
    }
}

void refuseDamagedData(j_common_ptr info, int level)
{
    if (level < 0 && isDamagedData(info->err->msg_code))
        info->err->error_exit(info);
}

// Makes one call into the library; true when the library raised an error instead.
template <typename Call> bool failed(ErrorManager &errors, const Call &call)
{
    if (setjmp(errors.jump) != 0)
        return true;
    call();
    return false;
}

QString jpegErrorMessage(int code)
{
    return QStringLiteral("JPEG error #%1").arg(code);
}

// --- Reading --------------------------------------------------------------------------------

// Feeds the decompressor from a device a buffer at a time, so that a picture decoded with a
// limit is read only as far as its shown part, or from bytes in memory at once.
struct Source {
    jpeg_source_mgr pub;
    QIODevice *device; // null for bytes in memory: they are all in the buffer from the start
    JOCTET *buffer;
    bool startOfFile;
};

void initSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr info)
{
    auto *source = reinterpret_cast<Source *>(info->src);
    const qint64 count =
        source->device ? source->device->read(reinterpret_cast<char *>(source->buffer), BufferSize)
                       : 0;
    if (count < 0) {
        ERREXIT(info, JERR_FILE_READ);
    } else if (count == 0) {
        // libjpeg's own sources only warn here (JWRN_JPEG_EOF) and feed a made-up end-of-image
        // marker, so a file cut short decodes to a picture whose lower part is grey. A drawing
        // cut short is a damaged drawing, and is refused like any other damage.
        ERREXIT(info, source->startOfFile ? JERR_INPUT_EMPTY : JERR_INPUT_EOF);
    } else {
        source->pub.next_input_byte = source->buffer;
        source->pub.bytes_in_buffer = size_t(count);
        source->startOfFile = false;
    }
    return TRUE;
}

void skipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr *source = info->src;
    while (size_t(count) > source->bytes_in_buffer) {
        count -= long(source->bytes_in_buffer);
        fillInputBuffer(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

void termSource(j_decompress_ptr) {}

// Adobe's applications, which write nearly all CMYK JPEGs, store the inks inverted and mark
// the file with their APP14 marker; libjpeg hands the values over as stored.
void cmykToRgb(const JSAMPLE *cmyk, uchar *rgb, int width, bool inverted)
{
    const auto light = [inverted](JSAMPLE value) { return inverted ? value : 255 - value; };
    for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const int k = light(cmyk[3]);
        for (int i = 0; i < 3; ++i)
            rgb[i] = uchar((light(cmyk[i]) * k + 127) / 255);
    }
}

QSize shownSize(QSize size, QSize limit)
{
    return limit.isValid() ? size.boundedTo(limit) : size;
}

class Decompressor {
public:
    explicit Decompressor(QIODevice &device)
        : m_buffer(BufferSize)
    {
        create();
        m_source.device = &device;
        m_source.buffer = m_buffer.data();
        m_source.startOfFile = true;
    }

    explicit Decompressor(const QByteArray &bytes)
    {
        create();
        m_source.pub.next_input_byte = reinterpret_cast<const JOCTET *>(bytes.constData());
        m_source.pub.bytes_in_buffer = size_t(bytes.size());
        m_source.startOfFile = bytes.isEmpty();
    }

    ~Decompressor() { jpeg_destroy_decompress(&m_info); }
    Decompressor(const Decompressor &) = delete;
    Decompressor &operator=(const Decompressor &) = delete;

    QSize readSize()
    {
        run([this] { jpeg_read_header(&m_info, TRUE); });
        return QSize(int(m_info.image_width), int(m_info.image_height));
    }

    // Decodes the top-left part of at most limit (all of the picture without one). With the
    // whole picture to be checked, every row below that part is decoded too, into one scratch
    // row, and the data must be sound to its end; otherwise decoding stops with the part.
    QImage decode(QSize limit, bool checkWhole = false)
    {
        if (checkWhole)
            m_errors.pub.emit_message = refuseDamagedData;
        const QSize size = shownSize(readSize(), limit);
        if (size.isEmpty())
            return QImage();
        // libjpeg turns grey into RGB itself, but CMYK only into CMYK.
        const bool cmyk =
            m_info.jpeg_color_space == JCS_CMYK || m_info.jpeg_color_space == JCS_YCCK;
        m_info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
        run([this] { jpeg_start_decompress(&m_info); });
        if (!checkWhole)
            cropTo(size.width());

        QImage image(size, QImage::Format_RGB888);
        if (image.isNull())
            throw std::bad_alloc();
        readRows(image, cmyk);
        if (checkWhole)
            dropRemainingRows();
        if (m_info.output_scanline == m_info.output_height)
            run([this] { jpeg_finish_decompress(&m_info); });
        // Otherwise the rest of the picture is not needed: destroying the object drops it.
        return image;
    }

    // Decodes the whole picture at the smallest of libjpeg's scales n/8 that still holds the
    // picture fitted into box; damaged data throws, as for a check of the whole picture.
    QImage decodeReduced(QSize box)
    {
        m_errors.pub.emit_message = refuseDamagedData;
        const QSize full = readSize();
        if (full.isEmpty() || box.isEmpty())
            return QImage();
        const QSize fitted = full.scaled(box, Qt::KeepAspectRatio).boundedTo(full);
        int eighths = 1;
        while (eighths < 8 && (qint64(full.width()) * eighths < qint64(fitted.width()) * 8 ||
                               qint64(full.height()) * eighths < qint64(fitted.height()) * 8))
            ++eighths;
        m_info.scale_num = unsigned(eighths);
        m_info.scale_denom = 8;
        const bool cmyk =
            m_info.jpeg_color_space == JCS_CMYK || m_info.jpeg_color_space == JCS_YCCK;
        m_info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
        run([this] { jpeg_start_decompress(&m_info); });
        QImage image(int(m_info.output_width), int(m_info.output_height), QImage::Format_RGB888);
        if (image.isNull())
            throw std::bad_alloc();
        readRows(image, cmyk);
        run([this] { jpeg_finish_decompress(&m_info); });
        return image;
    }

private:
    void create()
    {
        m_info.err = initErrorManager(m_errors);
        run([this] { jpeg_create_decompress(&m_info); });
        m_info.mem->max_memory_to_use = MaxDecodeMemory;
        m_source.pub.init_source = initSource;
        m_source.pub.fill_input_buffer = fillInputBuffer;
        m_source.pub.skip_input_data = skipInputData;
        m_source.pub.resync_to_restart = jpeg_resync_to_restart;
        m_source.pub.term_source = termSource;
        m_info.src = &m_source.pub;
    }

    // Decodes only the columns shown. The smooth chroma upsampling treats the edge of the
    // decoded region as the edge of the picture, so one column more is decoded than is kept:
    // the kept pixels are then exactly those of a full decode.
    void cropTo(int width)
    {
        if (JDIMENSION(width) >= m_info.output_width)
            return;
        JDIMENSION left = 0;
        JDIMENSION cropped = JDIMENSION(width) + 1;
        run([&] { jpeg_crop_scanline(&m_info, &left, &cropped); });
    }

    void readRows(QImage &image, bool cmyk)
    {
        const int width = image.width();
        const bool direct = !cmyk && m_info.output_width == JDIMENSION(width);
        std::vector<JSAMPLE> buffer(direct ? 0 : m_info.output_width * m_info.output_components);
        const bool inverted = m_info.saw_Adobe_marker;
        for (int y = 0; y < image.height(); ++y) {
            JSAMPROW row = direct ? image.scanLine(y) : buffer.data();
            run([&] { jpeg_read_scanlines(&m_info, &row, 1); });
            if (cmyk)
                cmykToRgb(buffer.data(), image.scanLine(y), width, inverted);
            else if (!direct)
                std::memcpy(image.scanLine(y), buffer.data(), size_t(width) * 3);
        }
    }

    void dropRemainingRows()
    {
        std::vector<JSAMPLE> scratch(size_t(m_info.output_width) * m_info.output_components);
        JSAMPROW row = scratch.data();
        while (m_info.output_scanline < m_info.output_height)
            run([&] { jpeg_read_scanlines(&m_info, &row, 1); });
    }

    template <typename Call> void run(const Call &call)
    {
        if (failed(m_errors, call)) {
            const int code = m_errors.pub.msg_code;
            jpeg_destroy_decompress(&m_info);
            throw EJpegError(jpegErrorMessage(code));
        }
    }

    jpeg_decompress_struct m_info{};
    ErrorManager m_errors{};
    Source m_source{};
    std::vector<JOCTET> m_buffer;
};

QFile &openForReading(QFile &file)
{
    Files::openForReading(file);
    return file;
}

// --- Writing --------------------------------------------------------------------------------

// Hands the compressed stream to the device a full buffer at a time, as it is made.
struct Destination {
    jpeg_destination_mgr pub;
    QIODevice *device;
    JOCTET *buffer;
    bool refused;
};

void initDestination(j_compress_ptr info)
{
    auto *destination = reinterpret_cast<Destination *>(info->dest);
    destination->pub.next_output_byte = destination->buffer;
    destination->pub.free_in_buffer = BufferSize;
}

// Written whole, so that a full disk's failure, with the system's reason, reaches the message.
void writeBuffer(j_compress_ptr info, size_t count)
{
    auto *destination = reinterpret_cast<Destination *>(info->dest);
    const char *bytes = reinterpret_cast<const char *>(destination->buffer);
    if (!writeWhole(*destination->device, bytes, qint64(count))) {
        destination->refused = true;
        ERREXIT(info, JERR_FILE_WRITE);
    }
}

boolean emptyOutputBuffer(j_compress_ptr info)
{
    // The whole buffer, whatever free_in_buffer says: that is the library's contract here.
    writeBuffer(info, BufferSize);
    initDestination(info);
    return TRUE;
}

void termDestination(j_compress_ptr info)
{
    writeBuffer(info, BufferSize - info->dest->free_in_buffer);
}

QString writeErrorMessage(const QIODevice &device)
{
    if (const auto *file = qobject_cast<const WholeFile *>(&device))
        return QStringLiteral("Cannot write \"%1\". %2")
            .arg(QDir::toNativeSeparators(file->fileName()), file->errorString());
    if (const auto *file = qobject_cast<const QFileDevice *>(&device))
        return QStringLiteral("Cannot write \"%1\". %2").arg(file->fileName(), file->errorString());
    return device.errorString();
}

// How the rows of an image reach the library: straight from the image's memory for the
// formats libjpeg reads as they are, else converted to RGB888 one row at a time.
struct RowLayout {
    J_COLOR_SPACE colorSpace;
    int components;
    bool direct;
};

RowLayout rowLayout(QImage::Format format)
{
    // Format_RGB32 and ARGB32 hold each pixel as the 32-bit number 0xAARRGGBB, so in memory
    // as B, G, R, A on a little-endian machine; the fourth byte is skipped.
    constexpr J_COLOR_SPACE Rgb32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    switch (format) {
    case QImage::Format_RGB888:
        return {JCS_RGB, 3, true};
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return {Rgb32, 4, true};
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
        return {JCS_EXT_RGBX, 4, true};
    default:
        return {JCS_RGB, 3, false};
    }
}

// Where a band's samples lie (Jpeg::makeSamples): each row's luma at the start of the row's
// own memory, and each pair's two chromas after the first row's luma. Each is as wide as the
// library's blocks of it reach: the luma to a multiple of 8, the chroma, half as wide, to one
// of 8 too.
struct SampleLayout {
    explicit SampleLayout(int width)
        : luma((width + 7) / 8 * 8)
        , chroma(((width + 1) / 2 + 7) / 8 * 8)
    {
    }
    qsizetype luma;
    qsizetype chroma;
};

// One pair of rows' samples, made apart from the band and then copied into it.
struct PairSamples {
    explicit PairSamples(const SampleLayout &layout)
        : luma0(size_t(layout.luma))
        , luma1(size_t(layout.luma))
        , blue(size_t(layout.chroma))
        , red(size_t(layout.chroma))
        , blueSums(size_t(2 * layout.chroma))
        , redSums(size_t(2 * layout.chroma))
    {
    }
    std::vector<JSAMPLE> luma0, luma1, blue, red;
    // Each column's chroma of the two rows added, before they are halved across.
    std::vector<qint16> blueSums, redSums;
};

// libjpeg's factors of the conversion (jccolor.c), in 16 fraction bits: the luma's of red, green
// and blue; each chroma takes its own colour at a half and the other two from it. The luma is
// rounded, each chroma by a hair under a half, and lifted by 128.
constexpr int LumaRed = 19595, LumaGreen = 38470, LumaBlue = 7471;
constexpr int OwnColour = 32768;
constexpr int BlueRed = -11059, BlueGreen = -21709, RedGreen = -27439, RedBlue = -5329;
constexpr int LumaRounding = 1 << 15;
constexpr int ChromaRounding = (128 << 16) + LumaRounding - 1;

// libjpeg's conversion and its simple 2x2 downsampling (jcsample.c: the four added, with a bias of
// 1 and 2 in turn across, a quarter taken), the edges filled with the last column's values as
// libjpeg fills them: for the columns from the given one on (an even one), the edges included. The
// compiler vectorises the loops.
void samplePairLoops(const quint32 *row0, const quint32 *row1, int from, int width,
                     const SampleLayout &layout, PairSamples &out)
{
    JSAMPLE *luma0 = out.luma0.data();
    JSAMPLE *luma1 = out.luma1.data();
    qint16 *blueSums = out.blueSums.data();
    qint16 *redSums = out.redSums.data();
    for (int x = from; x < width; ++x) {
        const quint32 p = row0[x];
        const quint32 q = row1[x];
        const int b0 = int(p & 0xff), g0 = int((p >> 8) & 0xff), r0 = int((p >> 16) & 0xff);
        const int b1 = int(q & 0xff), g1 = int((q >> 8) & 0xff), r1 = int((q >> 16) & 0xff);
        const auto luma = [](int r, int g, int b) {
            return JSAMPLE((LumaRed * r + LumaGreen * g + LumaBlue * b + LumaRounding) >> 16);
        };
        const auto blue = [](int r, int g, int b) {
            return (BlueRed * r + BlueGreen * g + OwnColour * b + ChromaRounding) >> 16;
        };
        const auto red = [](int r, int g, int b) {
            return (OwnColour * r + RedGreen * g + RedBlue * b + ChromaRounding) >> 16;
        };
        luma0[x] = luma(r0, g0, b0);
        luma1[x] = luma(r1, g1, b1);
        blueSums[x] = qint16(blue(r0, g0, b0) + blue(r1, g1, b1));
        redSums[x] = qint16(red(r0, g0, b0) + red(r1, g1, b1));
    }
    for (qsizetype x = width; x < layout.luma; ++x) {
        luma0[x] = luma0[width - 1];
        luma1[x] = luma1[width - 1];
    }
    for (qsizetype x = width; x < 2 * layout.chroma; ++x) {
        blueSums[x] = blueSums[width - 1];
        redSums[x] = redSums[width - 1];
    }
    JSAMPLE *blue = out.blue.data();
    JSAMPLE *red = out.red.data();
    for (qsizetype c = from / 2; c < layout.chroma; ++c) {
        const int bias = 1 + int(c & 1);
        blue[c] = JSAMPLE((blueSums[2 * c] + blueSums[2 * c + 1] + bias) >> 2);
        red[c] = JSAMPLE((redSums[2 * c] + redSums[2 * c + 1] + bias) >> 2);
    }
}

#if KALIMOR_AVX2
// Two 16-bit factors, the first for the lower half of each 32-bit lane.
KALIMOR_TARGET_AVX2 inline __m256i factors(int low, int high)
{
    return _mm256_set1_epi32(int(quint32(quint16(high)) << 16 | quint16(low)));
}

// The same conversion, 16 pixels of both rows at a time, in AVX2's multiply-adds of 16-bit
// pairs: each pixel's bytes are spread into pairs of (blue, red), (green, green), (blue, green)
// and (red, green), and two multiply-adds of them give each of the loops' sums, the factors
// over 32767 split in two. The integers are the loops' own, so are the samples.
struct PairSums {
    __m256i luma, blue, red;
};

// One of the sums, rounded to a whole sample.
KALIMOR_TARGET_AVX2 inline __m256i rounded(__m256i a, __m256i b, __m256i rounding)
{
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(a, b), rounding), 16);
}

KALIMOR_TARGET_AVX2 inline PairSums convert8(__m256i pixels)
{
    constexpr char Z = char(0x80);
    const __m256i blueRed = _mm256_shuffle_epi8(
        pixels, _mm256_setr_epi8(0, Z, 2, Z, 4, Z, 6, Z, 8, Z, 10, Z, 12, Z, 14, Z, 0, Z, 2, Z, 4,
                                 Z, 6, Z, 8, Z, 10, Z, 12, Z, 14, Z));
    const __m256i greens = _mm256_shuffle_epi8(
        pixels, _mm256_setr_epi8(1, Z, 1, Z, 5, Z, 5, Z, 9, Z, 9, Z, 13, Z, 13, Z, 1, Z, 1, Z, 5, Z,
                                 5, Z, 9, Z, 9, Z, 13, Z, 13, Z));
    const __m256i blueGreen = _mm256_shuffle_epi8(
        pixels, _mm256_setr_epi8(0, Z, 1, Z, 4, Z, 5, Z, 8, Z, 9, Z, 12, Z, 13, Z, 0, Z, 1, Z, 4, Z,
                                 5, Z, 8, Z, 9, Z, 12, Z, 13, Z));
    const __m256i redGreen = _mm256_shuffle_epi8(
        pixels, _mm256_setr_epi8(2, Z, 1, Z, 6, Z, 5, Z, 10, Z, 9, Z, 14, Z, 13, Z, 2, Z, 1, Z, 6,
                                 Z, 5, Z, 10, Z, 9, Z, 14, Z, 13, Z));
    const __m256i half = _mm256_set1_epi32(LumaRounding);
    const __m256i chroma = _mm256_set1_epi32(ChromaRounding);
    return {rounded(_mm256_madd_epi16(blueRed, factors(LumaBlue, LumaRed)),
                    _mm256_madd_epi16(greens, factors(LumaGreen / 2, LumaGreen / 2)), half),
            rounded(_mm256_madd_epi16(blueRed, factors(OwnColour / 2, BlueRed)),
                    _mm256_madd_epi16(blueGreen, factors(OwnColour / 2, BlueGreen)), chroma),
            rounded(_mm256_madd_epi16(blueRed, factors(RedBlue, OwnColour / 2)),
                    _mm256_madd_epi16(redGreen, factors(OwnColour / 2, RedGreen)), chroma)};
}

// A chroma of 16 columns of both rows, halved both ways: 8 values in 32-bit lanes, in the order
// of columns 0, 1, 4, 5 | 2, 3, 6, 7 that packing in lanes gives.
KALIMOR_TARGET_AVX2 inline __m256i halve(__m256i first0, __m256i first1, __m256i second0,
                                         __m256i second1)
{
    const __m256i down =
        _mm256_packs_epi32(_mm256_add_epi32(first0, first1), _mm256_add_epi32(second0, second1));
    const __m256i across = _mm256_madd_epi16(down, _mm256_set1_epi16(1));
    return _mm256_srli_epi32(_mm256_add_epi32(across, _mm256_setr_epi32(1, 2, 1, 2, 1, 2, 1, 2)),
                             2);
}

KALIMOR_TARGET_AVX2 inline __m256i load8(const quint32 *pixels)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(pixels));
}

// Makes the samples of the columns before the returned one, a multiple of 16 that leaves at
// least the last column to the loops, which fill the edges from it.
KALIMOR_TARGET_AVX2 int samplePairAvx2(const quint32 *row0, const quint32 *row1, int width,
                                       PairSamples &out)
{
    const int count = (width - 1) / 16 * 16;
    const __m256i rowOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m128i columnOrder = _mm_setr_epi8(0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15);
    for (int x = 0; x < count; x += 16) {
        const PairSums a0 = convert8(load8(row0 + x)), b0 = convert8(load8(row0 + x + 8));
        const PairSums a1 = convert8(load8(row1 + x)), b1 = convert8(load8(row1 + x + 8));
        const __m256i luma =
            _mm256_permutevar8x32_epi32(_mm256_packus_epi16(_mm256_packs_epi32(a0.luma, b0.luma),
                                                            _mm256_packs_epi32(a1.luma, b1.luma)),
                                        rowOrder);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out.luma0.data() + x),
                         _mm256_castsi256_si128(luma));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out.luma1.data() + x),
                         _mm256_extracti128_si256(luma, 1));
        const __m256i halves = _mm256_packs_epi32(halve(a0.blue, a1.blue, b0.blue, b1.blue),
                                                  halve(a0.red, a1.red, b0.red, b1.red));
        const __m128i chroma = _mm_shuffle_epi8(_mm256_castsi256_si128(_mm256_permutevar8x32_epi32(
                                                    _mm256_packus_epi16(halves, halves), rowOrder)),
                                                columnOrder);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out.blue.data() + x / 2), chroma);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out.red.data() + x / 2),
                         _mm_srli_si128(chroma, 8));
    }
    return count;
}

#endif

#if defined(__SSE2__)
// The same in SSE2, which every x86-64 processor has: 4 pixels to a register, the pairs made by
// masks and shifts. It takes twice AVX2's time, a third of the loops'.
struct PairSums4 {
    __m128i luma, blue, red;
};

inline __m128i factors4(int low, int high)
{
    return _mm_set1_epi32(int(quint32(quint16(high)) << 16 | quint16(low)));
}

inline __m128i rounded4(__m128i a, __m128i b, __m128i rounding)
{
    return _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(a, b), rounding), 16);
}

inline PairSums4 convert4(__m128i pixels)
{
    const __m128i low = _mm_set1_epi32(0xff);
    const __m128i blueRed = _mm_and_si128(pixels, _mm_set1_epi32(0x00ff00ff));
    const __m128i green = _mm_and_si128(_mm_srli_epi32(pixels, 8), low);
    const __m128i greenHigh = _mm_slli_epi32(green, 16);
    const __m128i greens = _mm_or_si128(green, greenHigh);
    const __m128i blueGreen = _mm_or_si128(_mm_and_si128(pixels, low), greenHigh);
    const __m128i redGreen = _mm_or_si128(_mm_srli_epi32(blueRed, 16), greenHigh);
    const __m128i half = _mm_set1_epi32(LumaRounding);
    const __m128i chroma = _mm_set1_epi32(ChromaRounding);
    return {rounded4(_mm_madd_epi16(blueRed, factors4(LumaBlue, LumaRed)),
                     _mm_madd_epi16(greens, factors4(LumaGreen / 2, LumaGreen / 2)), half),
            rounded4(_mm_madd_epi16(blueRed, factors4(OwnColour / 2, BlueRed)),
                     _mm_madd_epi16(blueGreen, factors4(OwnColour / 2, BlueGreen)), chroma),
            rounded4(_mm_madd_epi16(blueRed, factors4(RedBlue, OwnColour / 2)),
                     _mm_madd_epi16(redGreen, factors4(OwnColour / 2, RedGreen)), chroma)};
}

// A chroma of 8 columns of both rows, halved both ways: 4 values in order.
inline __m128i halve4(__m128i first0, __m128i first1, __m128i second0, __m128i second1)
{
    const __m128i down =
        _mm_packs_epi32(_mm_add_epi32(first0, first1), _mm_add_epi32(second0, second1));
    const __m128i across = _mm_madd_epi16(down, _mm_set1_epi16(1));
    return _mm_srli_epi32(_mm_add_epi32(across, _mm_setr_epi32(1, 2, 1, 2)), 2);
}

int samplePairSse2(const quint32 *row0, const quint32 *row1, int width, PairSamples &out)
{
    const int count = (width - 1) / 16 * 16;
    const auto load = [](const quint32 *pixels) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels));
    };
    const auto luma = [](const PairSums4(&sums)[4]) {
        return _mm_packus_epi16(_mm_packs_epi32(sums[0].luma, sums[1].luma),
                                _mm_packs_epi32(sums[2].luma, sums[3].luma));
    };
    for (int x = 0; x < count; x += 16) {
        PairSums4 first[4], second[4];
        for (int i = 0; i < 4; ++i) {
            first[i] = convert4(load(row0 + x + 4 * i));
            second[i] = convert4(load(row1 + x + 4 * i));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out.luma0.data() + x), luma(first));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out.luma1.data() + x), luma(second));
        const __m128i blue =
            _mm_packs_epi32(halve4(first[0].blue, second[0].blue, first[1].blue, second[1].blue),
                            halve4(first[2].blue, second[2].blue, first[3].blue, second[3].blue));
        const __m128i red =
            _mm_packs_epi32(halve4(first[0].red, second[0].red, first[1].red, second[1].red),
                            halve4(first[2].red, second[2].red, first[3].red, second[3].red));
        const __m128i chroma = _mm_packus_epi16(blue, red);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out.blue.data() + x / 2), chroma);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out.red.data() + x / 2),
                         _mm_srli_si128(chroma, 8));
    }
    return count;
}
#endif

// The samples of the columns that the vectors make, all but the last few: their count.
int sampleVectors(const quint32 *row0, const quint32 *row1, int width, PairSamples &out)
{
#if KALIMOR_AVX2
    if (Simd::avx2())
        return samplePairAvx2(row0, row1, width, out);
#endif
#if defined(__SSE2__)
    return samplePairSse2(row0, row1, width, out);
#else
    return 0;
#endif
}

void samplePair(const quint32 *row0, const quint32 *row1, int width, const SampleLayout &layout,
                PairSamples &out)
{
    samplePairLoops(row0, row1, sampleVectors(row0, row1, width, out), width, layout, out);
}

} // namespace

// The compressor of one picture; Jpeg::Encoder hands it the rows.
class Jpeg::Compressor {
public:
    explicit Compressor(QIODevice &device)
        : m_device(device)
        , m_buffer(BufferSize)
    {
        m_info.err = initErrorManager(m_errors);
        run([this] { jpeg_create_compress(&m_info); });
        m_destination.pub.init_destination = initDestination;
        m_destination.pub.empty_output_buffer = emptyOutputBuffer;
        m_destination.pub.term_destination = termDestination;
        m_destination.device = &device;
        m_destination.buffer = m_buffer.data();
        m_info.dest = &m_destination.pub;
    }

    ~Compressor() { jpeg_destroy_compress(&m_info); }
    Compressor(const Compressor &) = delete;
    Compressor &operator=(const Compressor &) = delete;

    void start(QSize size, QImage::Format format, bool samples)
    {
        m_layout = rowLayout(format);
        m_format = format;
        m_info.image_width = JDIMENSION(size.width());
        m_info.image_height = JDIMENSION(size.height());
        m_info.input_components = samples ? 3 : m_layout.components;
        m_info.in_color_space = samples ? JCS_YCbCr : m_layout.colorSpace;
        run([this] { applySettings(m_info); });
        m_info.raw_data_in = samples ? TRUE : FALSE;
        run([this] { jpeg_start_compress(&m_info, TRUE); });
    }

    // The samples of the band's rows (makeSamples), a row of the library's blocks at a time
    // (16 rows of luma, 8 of each chroma). The picture's last one is filled up with its last
    // row of each, as the library fills it up itself.
    void writeSamples(const QImage &band, int count)
    {
        const SampleLayout layout(int(m_info.image_width));
        const uchar *bits = band.constBits();
        const qsizetype line = band.bytesPerLine();
        const int pairs = (count + 1) / 2;
        // libjpeg only reads the samples it is given, though its interface is not const.
        const auto at = [&](int row, qsizetype offset) {
            return const_cast<JSAMPLE *>(bits + row * line + offset);
        };
        JSAMPROW luma[SampleRows];
        JSAMPROW blue[SampleRows / 2];
        JSAMPROW red[SampleRows / 2];
        JSAMPARRAY planes[] = {luma, blue, red};
        for (int top = 0; top < count; top += SampleRows) {
            for (int i = 0; i < SampleRows; ++i)
                luma[i] = at(qMin(top + i, count - 1), 0);
            for (int i = 0; i < SampleRows / 2; ++i) {
                const int pair = qMin(top / 2 + i, pairs - 1);
                blue[i] = at(2 * pair, layout.luma);
                red[i] = at(2 * pair, layout.luma + layout.chroma);
            }
            run([&] { jpeg_write_raw_data(&m_info, planes, SampleRows); });
        }
    }

    void writeRows(const QImage &rows, int count)
    {
        Q_ASSERT(rows.format() == m_format && rows.width() == int(m_info.image_width));
        if (m_layout.direct) {
            writeDirect(rows, count);
            return;
        }
        std::vector<JSAMPLE> converted(size_t(rows.width()) * 3);
        for (int y = 0; y < count; ++y) {
            JSAMPROW row = convertRow(rows, y, converted);
            run([&] { jpeg_write_scanlines(&m_info, &row, 1); });
        }
    }

    void finish()
    {
        run([this] { jpeg_finish_compress(&m_info); });
    }

private:
    static void applySettings(jpeg_compress_struct &info)
    {
        jpeg_set_defaults(&info);
        jpeg_set_colorspace(&info, JCS_YCbCr);
        jpeg_set_quality(&info, 90, TRUE);
        info.dct_method = JDCT_FLOAT;
        info.optimize_coding = FALSE;
        info.restart_interval = 0;
        info.restart_in_rows = 0;
        info.write_JFIF_header = TRUE;
        info.JFIF_major_version = 1;
        info.JFIF_minor_version = 1;
        info.density_unit = 0;
        info.X_density = 1;
        info.Y_density = 1;
        info.write_Adobe_marker = FALSE;
        info.comp_info[0].h_samp_factor = 2;
        info.comp_info[0].v_samp_factor = 2;
        for (int i = 1; i < 3; ++i) {
            info.comp_info[i].h_samp_factor = 1;
            info.comp_info[i].v_samp_factor = 1;
        }
    }

    // The rows straight from the image, all handed over at once: the library takes them a group
    // of rows at a time, with one call into it instead of one a row.
    void writeDirect(const QImage &rows, int count)
    {
        std::vector<JSAMPROW> lines(size_t(qMax(count, 0)));
        for (int y = 0; y < count; ++y) {
            // libjpeg only reads the rows it is given, though its interface is not const.
            lines[size_t(y)] = const_cast<JSAMPLE *>(rows.constScanLine(y));
        }
        for (JDIMENSION done = 0; done < JDIMENSION(lines.size());) {
            JDIMENSION now = 0;
            run([&] {
                now = jpeg_write_scanlines(&m_info, lines.data() + done,
                                           JDIMENSION(lines.size()) - done);
            });
            if (now == 0)
                break;
            done += now;
        }
    }

    static JSAMPLE *convertRow(const QImage &image, int y, std::vector<JSAMPLE> &row)
    {
        const QImage line =
            image.copy(0, y, image.width(), 1).convertToFormat(QImage::Format_RGB888);
        std::memcpy(row.data(), line.constScanLine(0), row.size());
        return row.data();
    }

    template <typename Call> void run(const Call &call)
    {
        if (failed(m_errors, call)) {
            const int code = m_errors.pub.msg_code;
            jpeg_destroy_compress(&m_info);
            if (m_destination.refused)
                throw EInOutError(writeErrorMessage(m_device));
            throw EJpegError(jpegErrorMessage(code));
        }
    }

    QIODevice &m_device;
    jpeg_compress_struct m_info{};
    ErrorManager m_errors{};
    Destination m_destination{};
    std::vector<JOCTET> m_buffer;
    RowLayout m_layout{};
    QImage::Format m_format = QImage::Format_Invalid;
};

namespace {

// A file device may keep the last part in its own buffer: it must reach the file too. A flush
// that wrote only part of it failed without a reason; the second one gets it.
void flushDevice(QIODevice &device)
{
    if (auto *file = qobject_cast<QFileDevice *>(&device); file && !file->flush() && !file->flush())
        throw EInOutError(writeErrorMessage(device));
}

} // namespace

namespace Jpeg {

QImage decode(const QByteArray &data, QSize limit)
{
    return Decompressor(data).decode(limit);
}

QImage readFile(const QString &path, QSize limit)
{
    QFile file(path);
    return Decompressor(openForReading(file)).decode(limit);
}

QImage decodeInFull(const QByteArray &data, QSize keep)
{
    return Decompressor(data).decode(keep, true);
}

QImage readFileInFull(const QString &path, QSize keep)
{
    QFile file(path);
    return Decompressor(openForReading(file)).decode(keep, true);
}

QImage decodeReduced(const QByteArray &data, QSize box)
{
    return Decompressor(data).decodeReduced(box);
}

QSize readSize(const QString &path)
{
    QFile file(path);
    return Decompressor(openForReading(file)).readSize();
}

void write(const QImage &image, QIODevice &device)
{
    Encoder encoder(device, image.size(), image.format());
    encoder.write(image);
    encoder.finish();
}

bool holdsSamples(int width)
{
    const SampleLayout layout(width);
    return width > 0 && layout.luma + 2 * layout.chroma <= qsizetype(width) * 4;
}

void makeSamples(QImage &band, int count)
{
    // Samples that did not fit would be written over the memory beyond the band.
    if (band.format() != QImage::Format_RGB32 || !holdsSamples(band.width()) || count < 0 ||
        count > band.height())
        qFatal("Samples of %d rows cannot be made in a band of %d x %d, format %d", count,
               band.width(), band.height(), int(band.format()));
    const int width = band.width();
    const SampleLayout layout(width);
    PairSamples pair(layout);
    uchar *bits = band.bits();
    const qsizetype line = band.bytesPerLine();
    for (int y = 0; y < count; y += 2) {
        uchar *first = bits + y * line;
        uchar *second = y + 1 < count ? first + line : first;
        samplePair(reinterpret_cast<const quint32 *>(first),
                   reinterpret_cast<const quint32 *>(second), width, layout, pair);
        std::memcpy(first, pair.luma0.data(), size_t(layout.luma));
        if (second != first)
            std::memcpy(second, pair.luma1.data(), size_t(layout.luma));
        std::memcpy(first + layout.luma, pair.blue.data(), size_t(layout.chroma));
        std::memcpy(first + layout.luma + layout.chroma, pair.red.data(), size_t(layout.chroma));
    }
}

QByteArray encode(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(image, buffer);
    return bytes;
}

Encoder::Encoder(QIODevice &device, QSize size, QImage::Format format, Input input)
    : m_device(device)
    , m_compressor(std::make_unique<Compressor>(device))
    , m_size(size)
    , m_input(input)
{
    m_compressor->start(size, format, input == Input::Samples);
}

Encoder::~Encoder() = default;

void Encoder::write(const QImage &rows, int count)
{
    const int rowsLeft = m_size.height() - m_written;
    count = qBound(0, count < 0 ? rows.height() : qMin(count, rows.height()), rowsLeft);
    if (m_input == Input::Samples) {
        // Samples come in whole groups of rows: a group filled up in the middle of the picture
        // would encode another picture.
        if (count % SampleRows != 0 && m_written + count < m_size.height())
            qFatal("A band of %d samples' rows in the middle of the picture", count);
        m_compressor->writeSamples(rows, count);
    } else {
        m_compressor->writeRows(rows, count);
    }
    m_written += count;
}

void Encoder::finish()
{
    m_compressor->finish();
    flushDevice(m_device);
}

} // namespace Jpeg
