// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

// The JPEG codec, on libjpeg (API version 62). libjpeg's errors never end the process: the
// codec leaves the library through its error manager, destroys its objects, and throws.
namespace Jpeg {

// Decodes a JPEG in full to 24-bit RGB (QImage::Format_RGB888). With a limit, only the
// top-left part of at most that size is decoded, so a huge picture costs no more than the part
// that is shown. Throws EJpegError "JPEG error #n" (n the library's message code) for data the
// library rejects; readFile throws EFOpenError when the file cannot be opened or is no regular
// file (Files::openForReading). Every decode runs under a memory limit for the library: a
// progressive or multi-scan picture whose whole-image buffers would take more than 256 MB (some
// 40 megapixels with full colour resolution, 90 with the usual halved one) is refused as
// damaged, with the library's JERR_NO_BACKING_STORE.
// Grey pictures come out as RGB, and so do CMYK and YCCK ones (their inks taken as inverted
// when the file carries Adobe's marker, as Adobe's applications write them). A stream that
// ends before the part to be decoded is complete is refused, not finished in grey.
QImage decode(const QByteArray &data, QSize limit = QSize());
QImage readFile(const QString &path, QSize limit = QSize());

// Decodes the whole picture, every row to the end of the data, and keeps only its top-left
// part of at most keep: the rows below it are decoded into one scratch row and dropped, so
// memory stays that of the part kept. Data damaged or cut anywhere in the picture throws
// EJpegError, also damage that libjpeg itself only warns about and patches over (a corrupt or
// premature end of the image data, bad codes).
QImage decodeInFull(const QByteArray &data, QSize keep);
QImage readFileInFull(const QString &path, QSize keep);

// Decodes the whole picture at reduced size, for a thumbnail: at the smallest of libjpeg's DCT
// scales (n/8) whose picture is still at least the picture fitted into box, at a fraction of
// the cost of a full decode; the caller scales it the rest of the way. Damaged or cut data
// throws EJpegError, as decodeInFull does, so a picture still being written is refused.
QImage decodeReduced(const QByteArray &data, QSize box);

// The size of the picture, from its header alone.
QSize readSize(const QString &path);

// The largest width or height the format allows.
constexpr int MaxDimension = 65500;

// Encodes the image as a baseline JFIF 1.01 file (density unit 0, 1 x 1): three components,
// YCbCr sampled 2x2/1x1/1x1, libjpeg's tables for quality 90 with baseline forced, the
// floating-point DCT, standard Huffman tables, no restart markers, nothing else. The rows are
// read straight from the image (Format_RGB32, ARGB32 or RGB888; other formats are converted a
// row at a time), and the stream is written to the device as it is made. Throws EJpegError
// for the library's errors and EInOutError when the device refuses the data.
void write(const QImage &image, QIODevice &device);
QByteArray encode(const QImage &image);

class Compressor;

// The same encoding fed a band of rows at a time, so that a picture of any height needs only
// the rows in hand: the file is byte for byte the one write() makes of the whole picture. Every
// band has the given width and format; finish() once all the rows have been written.
class Encoder {
public:
    // What the bands hold: pixels, or the samples made of them (makeSamples). Bands of samples
    // are a multiple of SampleRows high, but for the picture's last one.
    enum class Input { Pixels, Samples };

    Encoder(QIODevice &device, QSize size, QImage::Format format, Input input = Input::Pixels);
    ~Encoder();
    Encoder(const Encoder &) = delete;
    Encoder &operator=(const Encoder &) = delete;

    // Encodes the first count rows of the band (all of them when count is negative), never
    // more than the picture still lacks.
    void write(const QImage &rows, int count = -1);
    void finish();

private:
    QIODevice &m_device;
    std::unique_ptr<Compressor> m_compressor;
    QSize m_size;
    Input m_input;
    int m_written = 0;
};

// The rows the encoder takes samples in.
constexpr int SampleRows = 16;

// Whether a band of RGB32 rows of that width holds its own samples.
bool holdsSamples(int width);

// Makes the first count rows of an RGB32 band into the samples the encoder would make of them
// itself: each row's luma, and the chroma of each pair of rows (a last single row paired with
// itself) halved both ways, by libjpeg's own arithmetic and padded at the right edge as it pads
// them, in the band's own memory instead of the pixels. Made by the thread that drew the band,
// they spare the encoding thread the conversion, and pass to it in 1.5 bytes a pixel instead
// of 4. count is even but for the picture's last rows.
void makeSamples(QImage &band, int count);

} // namespace Jpeg
