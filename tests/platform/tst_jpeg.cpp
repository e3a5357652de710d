// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Errors.h"
#include "platform/Jpeg.h"

#include "support/DamagedDrawing.h"
#include "support/EncodeWithLibjpeg.h"
#include "support/JpegBombs.h"
#include "support/JpegMarkers.h"
#include "support/NoLeakedWindows.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>

#include <jpeglib.h>
// jerror.h after jpeglib.h, as the library asks.
#include <jerror.h>

namespace {

// 16 x 16 blocks of flat colour, lined up with the encoder's 16 x 16 MCUs.
QImage colourBlocks(int width, int height)
{
    // Ten colours without alpha, which RGB888 has no place for. Block (x / 16, y / 16) takes entry
    // column + 3 * row, modulo 10, so blocks side by side or one above the other differ in colour:
    // pixel (40, 20) lies in column 2, row 1 and gets entry 5, 0xff00ff.
    static const QRgb colours[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0x00ffff,
                                   0xff00ff, 0xffffff, 0x000000, 0x808080, 0xc06020};
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colours[(x / 16 + 3 * (y / 16)) % std::size(colours)]);
    }
    return image;
}

// Detail everywhere, so that the upsampling and the transform leave their marks.
QImage texture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The product is unsigned and wraps modulo 2^32, which scatters the position over the
            // high bits. The sum before it is a signed int and must not overflow: at 640 x 640,
            // the largest texture here, it reaches about 72 million.
            const uint h = uint(x * 7919 + y * 104729) * 2654435761u;
            // Red is a ramp of 3 a column with up to 63 of noise on top, green a plain ramp of 5 a
            // row, blue noise alone. The masks keep the low 8 bits, so the ramps fall back to 0
            // and make sharp edges.
            image.setPixel(x, y, qRgb((x * 3 + (h >> 24) / 4) & 255, (y * 5) & 255, h >> 16 & 255));
        }
    }
    return image;
}

int channelDifference(QRgb a, QRgb b)
{
    // Alpha is left out, as a JPEG carries none.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// The largest difference in any channel between the two images, over the middle of each
// 16 x 16 block (the block edges blend with the neighbours' colours).
int blockCentreDifference(const QImage &expected, const QImage &actual)
{
    // An image whose width or height is under 5 pixels has nothing in a block's middle (columns
    // and rows 4 to 11), and the result is then 0 whatever it shows. The sizes must have been
    // compared before, since actual is read at every such position of expected.
    int largest = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (x % 16 >= 4 && x % 16 < 12 && y % 16 >= 4 && y % 16 < 12)
                largest =
                    std::max(largest, channelDifference(expected.pixel(x, y), actual.pixel(x, y)));
        }
    }
    return largest;
}

// The error type cannot be deduced from the call and has to be named, as in errorOf<EJpegError>.
// An exception of another type passes through and fails the test.
template <typename Error> QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Error &error) {
        return error.message();
    }
    // Returned as an ordinary text, so that a call which wrongly succeeds shows up in the
    // comparison as "(no error)" against the message expected.
    return QStringLiteral("(no error)");
}

// The text expected of an EJpegError: it carries the library's own message code, a JERR_ or a
// JWRN_ one, so the tests can tell one refusal from another.
QString jpegError(int code)
{
    return QStringLiteral("JPEG error #%1").arg(code);
}

QByteArray flatSamples(int width, int height, const QByteArray &pixel)
{
    // The length of pixel sets the number of components, and the rows follow each other without
    // padding: 24 x 16 pixels of 4 bytes make 1536 bytes.
    return pixel.repeated(width * height);
}

// Needs an image in RGB888, 3 bytes a pixel in the order red, green, blue.
QByteArray rgbSamples(const QImage &image)
{
    QByteArray samples;
    // Row by row, because QImage pads its scan lines to multiples of 4 bytes: a row 123 pixels
    // wide has 369 bytes of samples in a line of 372, and the padding must stay out.
    for (int y = 0; y < image.height(); ++y)
        samples.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 3);
    return samples;
}

// The first segment of that marker, or an empty one.
JpegMarkers::Segment firstSegment(const JpegMarkers::Walk &walk, quint8 marker)
{
    for (const JpegMarkers::Segment &segment : walk.segments) {
        if (segment.marker == marker)
            return segment;
    }
    // With no such segment the payload is empty, so a comparison with the bytes expected fails
    // instead of reading past the list.
    return {};
}

// The markers with each run of one marker (the DQT and DHT segments) taken once.
QList<quint8> markerKinds(const JpegMarkers::Walk &walk)
{
    QList<quint8> kinds = JpegMarkers::markers(walk);
    // std::unique joins neighbours only. DQT DQT SOF0 becomes DQT SOF0, but a marker that comes
    // back after another one stays in the list, so the order of the file is still checked.
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    return kinds;
}

// libjpeg's tables (the example tables of the JPEG standard, Annex K) scaled for a quality
// as libjpeg scales them with baseline forced, in the zigzag order of the file.
QByteArray scaledTable(bool chrominance, int quality)
{
    static const int luminance[64] = {16,  11,  10,  16,  24, 40, 51,  61,  12,  12,  14,  19,  26,
                                      58,  60,  55,  14,  13, 16, 24,  40,  57,  69,  56,  14,  17,
                                      22,  29,  51,  87,  80, 62, 18,  22,  37,  56,  68,  109, 103,
                                      77,  24,  35,  55,  64, 81, 104, 113, 92,  49,  64,  78,  87,
                                      103, 121, 120, 101, 72, 92, 95,  98,  112, 100, 103, 99};
    static const int chroma[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                   24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                   99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                   99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
    // For each position of the zigzag order, the position in the 8 x 8 block, row by row.
    static const int zigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                   12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                   35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                   58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    // Both tables are stored row by row; the loop below puts them into the order of the file.
    const int *base = chrominance ? chroma : luminance;
    // Quality 90 gives a scale of 20 per cent: the first entry, 16, becomes (16 * 20 + 50) / 100 =
    // 3, and 99 becomes 20. The 50 rounds to the nearest. Quality must be above 0, as the lower
    // branch divides by it.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    QByteArray table;
    for (int position : zigzag)
        table.append(char(std::clamp((base[position] * scale + 50) / 100, 1, 255)));
    return table;
}

// Takes the bytes written to it until it is full, then refuses, as a full disk does.
class FillingDevice : public QIODevice {
public:
    explicit FillingDevice(qint64 capacity)
        : m_capacity(capacity)
    {
        // Opened at once, so that a test can hand the device straight to the encoder.
        open(QIODevice::WriteOnly);
        // The reason a caller finds after a refused write; reportsRefusedWrites expects this very
        // text in the exception.
        setErrorString(QStringLiteral("No space left on device"));
    }

    // What was accepted so far, open to the tests. It stays empty when the first write is refused.
    QByteArray written;

protected:
    // QIODevice demands an implementation; the device is opened for writing only and has nothing
    // to read.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // A block is taken whole or not at all. With room for 65535 bytes, a first block of 65536
        // is refused and nothing of it is kept.
        if (written.size() + size > m_capacity)
            return -1;
        written.append(data, size);
        return size;
    }

private:
    qint64 m_capacity;
};

} // namespace

// Each encoding test judges the output by another measure: a decode, the markers of the stream, or
// the bytes libjpeg itself makes. The tests that read files write them into one temporary folder
// first.
class TestJpeg : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every data row, not just once for each test function.
    void init() { QVERIFY(m_dir.isValid()); }
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void roundTrip_data();
    void roundTrip();
    void writesTheFixedFormat();
    void encodesAsLibjpegDoesWithTheFixedSettings();
    void samplesEncodeAsThePixels_data();
    void samplesEncodeAsThePixels();
    void decodesColourSpaces_data();
    void decodesColourSpaces();
    void limitCropsTheTopLeft_data();
    void limitCropsTheTopLeft();
    void limitReadsOnlyTheRowsShown();
    void refusesDamagedData_data();
    void refusesDamagedData();
    void decodesAProgressiveDrawing();
    void inFullKeepsTheTopLeft_data();
    void inFullKeepsTheTopLeft();
    void inFullRefusesDamageBelowThePartKept_data();
    void inFullRefusesDamageBelowThePartKept();
    void refusesUnopenableFiles_data();
    void refusesUnopenableFiles();
    void readsSizeFromTheHeaderAlone();
    void refusesImpossibleSizes_data();
    void refusesImpossibleSizes();
    void encodesTheLargestWidth();
    void reportsRefusedWrites_data();
    void reportsRefusedWrites();
    void writesToAFile();
    void reportsReadOnlyFile();

private:
    // Opening for writing truncates, so the rows of a test can use one name again and again. The
    // file is closed when this returns, which puts the bytes on disk before the caller reads them.
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // qFatal and not QVERIFY, which returns without a value and so cannot stand in a function
        // that returns a path.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test file %s", qPrintable(path));
        return path;
    }

    // Shared by all tests and removed with its contents when the test object goes. A file stays
    // there after its test, so no test may create missing.jpg, which refusesUnopenableFiles
    // expects to be absent.
    QTemporaryDir m_dir;
};

void TestJpeg::roundTrip_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("size");

    // The first four are read as they are, the rest converted row by row.
    QTest::newRow("RGB888") << QImage::Format_RGB888 << QSize(96, 64);
    QTest::newRow("RGB32") << QImage::Format_RGB32 << QSize(96, 64);
    QTest::newRow("ARGB32") << QImage::Format_ARGB32 << QSize(96, 64);
    QTest::newRow("RGBX8888") << QImage::Format_RGBX8888 << QSize(96, 64);
    QTest::newRow("Grayscale8") << QImage::Format_Grayscale8 << QSize(96, 64);
    QTest::newRow("RGB16") << QImage::Format_RGB16 << QSize(96, 64);
    QTest::newRow("Indexed8") << QImage::Format_Indexed8 << QSize(96, 64);
    // 37 x 29 needs 3 x 2 MCUs, of which the last column holds 5 pixels across and the last row 13
    // down.
    QTest::newRow("partial MCUs") << QImage::Format_RGB32 << QSize(37, 29);
    QTest::newRow("one pixel") << QImage::Format_RGB888 << QSize(1, 1);
}

void TestJpeg::roundTrip()
{
    QFETCH(QImage::Format, format);
    QFETCH(QSize, size);

    const QImage input = colourBlocks(size.width(), size.height()).convertToFormat(format);
    const QImage decoded = Jpeg::decode(Jpeg::encode(input));

    QCOMPARE(decoded.format(), QImage::Format_RGB888);
    QCOMPARE(decoded.size(), size);
    // Taken from the converted input and not from the blocks first drawn: RGB16 and Grayscale8
    // have already lost colour by then, and that loss is not the codec's.
    const QImage expected = input.convertToFormat(QImage::Format_RGB888);
    QVERIFY2(blockCentreDifference(expected, decoded) <= 4,
             qPrintable(QString::number(blockCentreDifference(expected, decoded))));
    // The middle of a block starts at column 4, so the comparison above looks at no pixel of the 1
    // x 1 image; its one pixel is compared here.
    if (size.width() == 1)
        QVERIFY(channelDifference(expected.pixel(0, 0), decoded.pixel(0, 0)) <= 4);
}

void TestJpeg::writesTheFixedFormat()
{
    using namespace JpegMarkers;
    const Walk file = walk(Jpeg::encode(texture(70, 35)));
    QVERIFY2(file.ok(), qPrintable(file.problem));

    // Nothing but these: no other APPn, no COM, DRI or restart markers.
    QCOMPARE(markerKinds(file), (QList<quint8>{SOI, APP0, DQT, SOF0, DHT, SOS, EOI}));

    // JFIF 1.01, density unit 0, density 1 x 1, no thumbnail.
    QCOMPARE(firstSegment(file, APP0).payload,
             QByteArray("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14));

    // These tables pin the quality at 90. Their order matters as well: the components in SOF0
    // refer to them by number, 0 for brightness and 1 for both colour differences.
    QCOMPARE(quantisationTables(file),
             (QList<QByteArray>{scaledTable(false, 90), scaledTable(true, 90)}));

    // 8 bits, 35 rows, 70 columns, 3 components: Y 2x2 with table 0, Cb and Cr 1x1 with table 1.
    QCOMPARE(firstSegment(file, SOF0).payload, QByteArray("\x08\x00\x23\x00\x46\x03"
                                                          "\x01\x22\x00\x02\x11\x01\x03\x11\x01",
                                                          15));

    // One scan of all three components over all 64 coefficients: sequential.
    QCOMPARE(firstSegment(file, SOS).payload,
             QByteArray("\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00", 10));
}

void TestJpeg::encodesAsLibjpegDoesWithTheFixedSettings()
{
    const QImage image = texture(123, 77);
    // Makes the callback that sets up libjpeg. The transform is captured by value, because the
    // callback is used after this call, and its parameter, are gone.
    const auto settings = [](J_DCT_METHOD dct) {
        return [dct](jpeg_compress_struct &info) {
            jpeg_set_quality(&info, 90, TRUE);
            info.dct_method = dct;
        };
    };
    const QByteArray encoded = Jpeg::encode(image);

    // Whole streams are compared, so the headers, the tables and the coded pixels must all agree
    // byte for byte.
    QCOMPARE(encoded,
             encodeWithLibjpeg(123, 77, JCS_RGB, 3, rgbSamples(image), settings(JDCT_FLOAT)));
    // The comparison sees the transform: the default integer one gives other bytes.
    QVERIFY(encoded !=
            encodeWithLibjpeg(123, 77, JCS_RGB, 3, rgbSamples(image), settings(JDCT_ISLOW)));
}

void TestJpeg::samplesEncodeAsThePixels_data()
{
    QTest::addColumn<QSize>("size");
    // Each value is a multiple of 16, the height of an MCU, so only the last band may end inside a
    // row of MCUs.
    QTest::addColumn<int>("bandRows");
    QTest::addColumn<QString>("pixels");

    // Every rounding of the conversion meets some pixel of the noise; the extremes meet the
    // ends of the range, where a sum off by one would wrap.
    QTest::newRow("narrowest that holds them, one row") << QSize(6, 1) << 16 << "noise";
    QTest::newRow("odd width, odd height") << QSize(7, 3) << 16 << "noise";
    QTest::newRow("partial blocks both ways") << QSize(37, 29) << 16 << "noise";
    // 75 rows in bands of 32 come as 32, 32 and 11.
    QTest::newRow("bands of 32, the last cut short") << QSize(801, 75) << 32 << "noise";
    QTest::newRow("one band, whole groups") << QSize(64, 48) << 48 << "noise";
    QTest::newRow("white, black and full colours") << QSize(41, 23) << 16 << "extremes";
    QTest::newRow("texture") << QSize(123, 77) << 16 << "texture";
}

void TestJpeg::samplesEncodeAsThePixels()
{
    QFETCH(QSize, size);
    QFETCH(int, bandRows);
    QFETCH(QString, pixels);

    QImage image(size, QImage::Format_RGB32);
    // The seed of a xorshift generator. It is fixed, so a failure repeats with the same pixels,
    // and it must not be 0, from which the shifts would produce nothing but zeros.
    quint32 state = 2463534242u;
    const QRgb extremes[] = {0xffffffff, 0xff000000, 0xffff0000, 0xff00ff00,
                             0xff0000ff, 0xffffff00, 0xff00ffff, 0xffff00ff};
    const QImage textured = texture(size.width(), size.height()).convertToFormat(image.format());
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // The noise gets full alpha, as RGB32 wants its top byte set to 0xff. A name other
            // than the first two selects the texture.
            const QRgb pixel = pixels == u"noise"      ? (state | 0xff000000)
                               : pixels == u"extremes" ? extremes[state % std::size(extremes)]
                                                       : textured.pixel(x, y);
            image.setPixel(x, y, pixel);
        }
    }
    // A row too narrow cannot hold its samples in place of its pixels, so the width has to pass
    // this before the encoder is told to expect samples.
    QVERIFY(Jpeg::holdsSamples(size.width()));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    // The encoder is told the size of the whole picture at the start; then the bands must come
    // from top to bottom, and finish last, before the bytes are looked at.
    Jpeg::Encoder encoder(buffer, size, image.format(), Jpeg::Encoder::Input::Samples);
    for (int top = 0; top < size.height(); top += bandRows) {
        const int rows = qMin(bandRows, size.height() - top);
        // A copy, because makeSamples converts the band in place. The image itself must keep its
        // pixels for the comparison at the end.
        QImage band = image.copy(0, top, size.width(), rows);
        Jpeg::makeSamples(band, rows);
        encoder.write(band, rows);
    }
    encoder.finish();
    QCOMPARE(bytes, Jpeg::encode(image));
}

void TestJpeg::decodesColourSpaces_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<QRgb>("expected");

    // Changes nothing, so the stream keeps libjpeg's defaults for greyscale. The sample 0x4d is
    // 77, which should come back in all three channels.
    const auto grey = [](jpeg_compress_struct &) {};
    QTest::newRow("greyscale") << encodeWithLibjpeg(24, 16, JCS_GRAYSCALE, 1,
                                                    flatSamples(24, 16, "\x4d"), grey)
                               << qRgb(77, 77, 77);

    // Inks C 0, M 128, Y 255, K 51: light 255, 127, 0 through 204 gives 204, 102, 0.
    const QByteArray inverted = flatSamples(24, 16, QByteArray("\xff\x7f\x00\xcc", 4));
    // The same inks stored as amounts: each byte is 255 less the one above, 0x80 = 128 against
    // 0x7f = 127. The length of 4 is given because the data contains a zero byte, which would
    // otherwise end the literal.
    const QByteArray plain = flatSamples(24, 16, QByteArray("\x00\x80\xff\x33", 4));
    const auto adobeCmyk = [](jpeg_compress_struct &info) { jpeg_set_colorspace(&info, JCS_CMYK); };
    const auto adobeYcck = [](jpeg_compress_struct &info) { jpeg_set_colorspace(&info, JCS_YCCK); };
    const auto plainCmyk = [](jpeg_compress_struct &info) {
        jpeg_set_colorspace(&info, JCS_CMYK);
        // Has to follow jpeg_set_colorspace, which switches the Adobe marker on for CMYK. Without
        // the marker the decoder must take the samples as plain amounts of ink.
        info.write_Adobe_marker = FALSE;
    };
    QTest::newRow("Adobe CMYK, inverted")
        << encodeWithLibjpeg(24, 16, JCS_CMYK, 4, inverted, adobeCmyk) << qRgb(204, 102, 0);
    QTest::newRow("Adobe YCCK, inverted")
        << encodeWithLibjpeg(24, 16, JCS_CMYK, 4, inverted, adobeYcck) << qRgb(204, 102, 0);
    QTest::newRow("CMYK without Adobe marker")
        << encodeWithLibjpeg(24, 16, JCS_CMYK, 4, plain, plainCmyk) << qRgb(204, 102, 0);
}

void TestJpeg::decodesColourSpaces()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(QRgb, expected);

    const QImage decoded = Jpeg::decode(jpeg);

    QCOMPARE(decoded.format(), QImage::Format_RGB888);
    QCOMPARE(decoded.size(), QSize(24, 16));
    // The picture is one flat colour, so every pixel can be held to the tolerance, those at block
    // edges too.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x)
            QVERIFY2(
                channelDifference(decoded.pixel(x, y), expected) <= 3,
                qPrintable(
                    QStringLiteral("%1 at %2,%3").arg(decoded.pixel(x, y), 0, 16).arg(x).arg(y)));
    }
}

void TestJpeg::limitCropsTheTopLeft_data()
{
    // What is expected is the smaller of limit and picture on each axis: 600 x 50 against 500 x
    // 300 leaves 500 x 50. inFullKeepsTheTopLeft uses these rows too, so both tests must draw a
    // picture of 500 x 300.
    QTest::addColumn<QSize>("limit");
    QTest::addColumn<QSize>("expected");

    // The picture is 500 x 300; its MCUs are 16 x 16.
    QTest::newRow("drawing box") << QSize(240, 450) << QSize(240, 300);
    QTest::newRow("one MCU") << QSize(16, 16) << QSize(16, 16);
    QTest::newRow("short of an MCU") << QSize(239, 100) << QSize(239, 100);
    QTest::newRow("past an MCU") << QSize(241, 101) << QSize(241, 101);
    QTest::newRow("one pixel") << QSize(1, 1) << QSize(1, 1);
    QTest::newRow("rows only") << QSize(600, 50) << QSize(500, 50);
    QTest::newRow("one column short") << QSize(499, 300) << QSize(499, 300);
    QTest::newRow("exact size") << QSize(500, 300) << QSize(500, 300);
    // A default QSize is invalid, -1 x -1, and stands for no limit.
    QTest::newRow("none") << QSize() << QSize(500, 300);
}

void TestJpeg::limitCropsTheTopLeft()
{
    QFETCH(QSize, limit);
    QFETCH(QSize, expected);
    const QString path = writeFile(QStringLiteral("big.jpg"), Jpeg::encode(texture(500, 300)));
    // The reference is the unlimited read of the same file, not the texture, so the loss in
    // encoding plays no part and the pixels can be compared exactly.
    const QImage full = Jpeg::readFile(path);

    const QImage shown = Jpeg::readFile(path, limit);

    QCOMPARE(shown.size(), expected);
    QCOMPARE(shown.format(), QImage::Format_RGB888);
    QCOMPARE(shown, full.copy(QRect(QPoint(0, 0), expected)));
}

void TestJpeg::limitReadsOnlyTheRowsShown()
{
    const QByteArray jpeg = Jpeg::encode(texture(400, 400));
    // Half of the stream is far more than the 32 rows asked for, 2 of the 25 rows of MCUs. Reading
    // on to the end would fail, as refusesDamagedData shows for a stream cut the same way.
    const QString path = writeFile(QStringLiteral("cut.jpg"), jpeg.first(jpeg.size() / 2));

    const QImage top = Jpeg::readFile(path, QSize(240, 32));

    QCOMPARE(top, Jpeg::decode(jpeg).copy(0, 0, 240, 32));
}

void TestJpeg::refusesDamagedData_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");

    const QByteArray jpeg = Jpeg::encode(texture(64, 64));
    QTest::newRow("empty") << QByteArray() << int(JERR_INPUT_EMPTY);
    QTest::newRow("not a JPEG") << QByteArray("GIF89a not a drawing") << int(JERR_NO_SOI);
    QTest::newRow("SOI alone") << jpeg.first(2) << int(JERR_INPUT_EOF);
    // SOI and APP0 take the first 20 bytes, so the cut at 100 falls among the quantisation tables.
    QTest::newRow("cut in the header") << jpeg.first(100) << int(JERR_INPUT_EOF);
    QTest::newRow("cut in the data") << jpeg.first(jpeg.size() / 2) << int(JERR_INPUT_EOF);
    // All the pixels are there and only the two bytes of EOI are missing, yet the drawing is
    // refused.
    QTest::newRow("no EOI") << jpeg.first(jpeg.size() - 2) << int(JERR_INPUT_EOF);
    QTest::newRow("no picture") << QByteArray("\xff\xd8\xff\xd9") << int(JERR_NO_IMAGE);
    // Each would take gigabytes of whole-image buffers before its first row.
    QTest::newRow("declares 65491 x 63703 in several scans")
        << JpegBombs::multiScan() << int(JERR_NO_BACKING_STORE);
    QTest::newRow("progressive, declares 65500 x 65500")
        << JpegBombs::progressiveDeclaredHuge() << int(JERR_NO_BACKING_STORE);
}

void TestJpeg::refusesDamagedData()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    const QString path = writeFile(QStringLiteral("damaged.jpg"), bytes);

    QCOMPARE(errorOf<EJpegError>([&] { Jpeg::decode(bytes); }), jpegError(code));
    QCOMPARE(errorOf<EJpegError>([&] { Jpeg::readFile(path); }), jpegError(code));
    // The limit is larger than the 64 x 64 picture, so it gives the decoder no reason to stop
    // before the damage.
    QCOMPARE(errorOf<EJpegError>([&] { Jpeg::readFile(path, QSize(240, 450)); }), jpegError(code));
}

// The memory limit leaves a progressive drawing of the catalogue's size alone.
void TestJpeg::decodesAProgressiveDrawing()
{
    const QImage image = Jpeg::decode(JpegBombs::progressive(), QSize(240, 450));
    QCOMPARE(image.size(), QSize(240, 450));
    // Decoded without a limit it is the same image, so the drawing is itself 240 x 450 and the
    // limit above cut nothing off.
    QCOMPARE(Jpeg::decode(JpegBombs::progressive()), image);
}

void TestJpeg::inFullKeepsTheTopLeft_data()
{
    // Adds the columns and rows to the table of the running test.
    limitCropsTheTopLeft_data();
}

// The same pixels as the decode that stops with the part, of every colour model.
void TestJpeg::inFullKeepsTheTopLeft()
{
    QFETCH(QSize, limit);
    QFETCH(QSize, expected);
    const QString path = writeFile(QStringLiteral("big.jpg"), Jpeg::encode(texture(500, 300)));

    const QImage kept = Jpeg::readFileInFull(path, limit);

    QCOMPARE(kept.size(), expected);
    QCOMPARE(kept.format(), QImage::Format_RGB888);
    // Reading on to the end may change what is refused, but not a pixel of the part kept.
    QCOMPARE(kept, Jpeg::readFile(path, limit));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(Jpeg::decodeInFull(file.readAll(), limit), kept);
}

void TestJpeg::inFullRefusesDamageBelowThePartKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");

    const QByteArray jpeg = Jpeg::encode(DamagedDrawing::tall(2000));
    QTest::newRow("cut at 60 %") << DamagedDrawing::cut(jpeg, 0.6) << int(JERR_INPUT_EOF);
    QTest::newRow("cut before EOI") << jpeg.first(jpeg.size() - 2) << int(JERR_INPUT_EOF);
    // In libjpeg this code is a warning, after which decoding could go on with made-up pixels.
    // Reading in full has to turn it into an error.
    QTest::newRow("last rows corrupt") << DamagedDrawing::corruptEnd(jpeg) << int(JWRN_HIT_MARKER);
}

void TestJpeg::inFullRefusesDamageBelowThePartKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    const QString path = writeFile(QStringLiteral("damaged.jpg"), bytes);
    const QSize part(240, 450);
    // The part itself is sound.
    QCOMPARE(Jpeg::readFile(path, part).size(), part);

    // The same bytes and part as the read that has just succeeded: the rows below the part make
    // the difference.
    QCOMPARE(errorOf<EJpegError>([&] { Jpeg::readFileInFull(path, part); }), jpegError(code));
    QCOMPARE(errorOf<EJpegError>([&] { Jpeg::decodeInFull(bytes, part); }), jpegError(code));
}

void TestJpeg::refusesUnopenableFiles_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("missing file") << QStringLiteral("missing.jpg");
    QTest::newRow("folder") << QStringLiteral("folder.jpg");
}

void TestJpeg::refusesUnopenableFiles()
{
    QFETCH(QString, name);
    // mkpath also succeeds when the folder exists, so it can run for each row.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.jpg")));
    const QString path = m_dir.filePath(name);
    // The path is escaped, since its dots would match any character. After the full stop some
    // reason must follow, whatever the system's wording.
    const QRegularExpression message(
        QStringLiteral("^Cannot open file \"%1\"\\. \\S.*$").arg(QRegularExpression::escape(path)));

    QVERIFY(message.match(errorOf<EFOpenError>([&] { Jpeg::readFile(path); })).hasMatch());
    QVERIFY(message.match(errorOf<EFOpenError>([&] { Jpeg::readSize(path); })).hasMatch());
}

void TestJpeg::readsSizeFromTheHeaderAlone()
{
    const QByteArray jpeg = Jpeg::encode(texture(123, 45));
    // The header ends with the scan's header; the pixels, which follow it, are left out.
    const qsizetype scan = jpeg.indexOf("\xff\xda");
    // Past the marker and the length field, 2 bytes each, and the payload: with the 10 bytes of a
    // scan of three components, the pixels start 14 bytes after the marker.
    const qsizetype pixels =
        scan + 4 + firstSegment(JpegMarkers::walk(jpeg), JpegMarkers::SOS).payload.size();
    const QString path = writeFile(QStringLiteral("header.jpg"), jpeg.first(pixels));

    QCOMPARE(Jpeg::readSize(path), QSize(123, 45));
}

void TestJpeg::refusesImpossibleSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("code");

    QTest::newRow("empty") << QSize(0, 0) << int(JERR_EMPTY_IMAGE);
    // One past the limit in one direction only, so each of the two checks is met on its own;
    // encodesTheLargestWidth covers the limit itself.
    QTest::newRow("too wide") << QSize(Jpeg::MaxDimension + 1, 1) << int(JERR_IMAGE_TOO_BIG);
    QTest::newRow("too high") << QSize(1, Jpeg::MaxDimension + 1) << int(JERR_IMAGE_TOO_BIG);
}

void TestJpeg::refusesImpossibleSizes()
{
    QFETCH(QSize, size);
    QFETCH(int, code);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Room for 1 MiB, so a refusal cannot come from the device. It must come before the first byte
    // is written, as the empty device shows.
    FillingDevice device(1 << 20);

    QCOMPARE(errorOf<EJpegError>([&] { Jpeg::write(image, device); }), jpegError(code));
    QCOMPARE(device.written, QByteArray());
}

void TestJpeg::encodesTheLargestWidth()
{
    // Two rows are enough to test the width and keep the image small.
    QImage image(Jpeg::MaxDimension, 2, QImage::Format_RGB32);
    image.fill(Qt::white);

    QCOMPARE(Jpeg::decode(Jpeg::encode(image)).size(), QSize(Jpeg::MaxDimension, 2));
}

void TestJpeg::reportsRefusedWrites_data()
{
    QTest::addColumn<qint64>("capacity");

    // The stream is written 64 KiB at a time as it is made, the rest when it is finished.
    const qint64 buffer = 64 * 1024;
    const qint64 size = Jpeg::encode(texture(640, 640)).size();
    // The stream must fill more than two buffers, or the capacities below would not stop it at the
    // points their names give.
    QVERIFY(size > 2 * buffer);
    QTest::newRow("nothing taken") << qint64(0);
    QTest::newRow("first buffer refused") << buffer - 1;
    // 65537 bytes: the first 65536 fit, and the second buffer would bring the total to 131072.
    QTest::newRow("second buffer refused") << buffer + 1;
    // One byte short of the whole, so every full buffer fits and the refusal comes only when the
    // stream is finished.
    QTest::newRow("the last part refused") << size - 1;
}

void TestJpeg::reportsRefusedWrites()
{
    QFETCH(qint64, capacity);
    FillingDevice device(capacity);

    // For a device that is not a file the message is the device's own reason alone;
    // reportsReadOnlyFile has the form that names the file.
    QCOMPARE(errorOf<EInOutError>([&] { Jpeg::write(texture(640, 640), device); }),
             QStringLiteral("No space left on device"));
    QVERIFY(device.written.size() <= capacity);
}

void TestJpeg::writesToAFile()
{
    const QImage image = texture(100, 60);
    QFile file(m_dir.filePath(QStringLiteral("written.jpg")));
    QVERIFY(file.open(QIODevice::WriteOnly));

    Jpeg::write(image, file);

    // The whole stream is in the file, even before the file is closed.
    QFile check(file.fileName());
    // Opened through a second QFile while the first is still open, so bytes left in the first
    // one's buffer would be missing here.
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), Jpeg::encode(image));
}

void TestJpeg::reportsReadOnlyFile()
{
    const QString path = writeFile(QStringLiteral("plan.jpg"), QByteArray());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Qt warns about a write to a device opened for reading. The expected warning has to be
    // announced before the call, and the test fails if it does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ReadOnly device")));

    const QString message = errorOf<EInOutError>([&] { Jpeg::write(texture(8, 8), file); });

    // Only the start is fixed; the reason after it is left open.
    QVERIFY2(message.startsWith(QStringLiteral("Cannot write \"%1\". ").arg(path)),
             qPrintable(message));
}

QTEST_MAIN(TestJpeg)
#include "tst_jpeg.moc"
