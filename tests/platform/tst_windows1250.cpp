// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Windows1250.h"

#include <QTest>

#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

// The five bytes the code page leaves undefined; the table reads them as C1 controls.
bool undefinedByte(uchar byte)
{
    return byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98;
}

// The character the system's own converter makes of one byte, or nothing when it refuses it:
// glibc's iconv on Linux, the Windows API (code page 1250) on Windows.
std::optional<char16_t> systemDecode(uchar byte)
{
    const char in = char(byte);
#ifdef Q_OS_WIN
    wchar_t out = 0;
    // The flag makes the call fail on a byte the page does not define instead of putting a
    // substitute character in its place.
    if (MultiByteToWideChar(1250, MB_ERR_INVALID_CHARS, &in, 1, &out, 1) != 1)
        return std::nullopt;
    return char16_t(out);
#else
    // The byte order is named so that iconv writes no byte-order mark, which would take up two
    // bytes of the output.
    const iconv_t converter = iconv_open("UTF-16LE", "WINDOWS-1250");
    Q_ASSERT(converter != iconv_t(-1));
    // iconv takes pointers to non-const characters and moves them along, so it gets a copy of the
    // byte and separate pointers.
    char inBuffer = in;
    char outBuffer[4] = {};
    char *inPointer = &inBuffer;
    char *outPointer = outBuffer;
    size_t inLeft = 1;
    size_t outLeft = sizeof outBuffer;
    const size_t converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    // The buffer holds four bytes, so two left over means that exactly one UTF-16 unit was
    // written.
    if (converted == size_t(-1) || outLeft != 2)
        return std::nullopt;
    // The casts keep a byte above 7F from being sign-extended. For the euro the bytes are AC 20,
    // and AC | 20 << 8 gives 20AC; a negative AC would set the high bits as well.
    return char16_t(uchar(outBuffer[0]) | uchar(outBuffer[1]) << 8);
#endif
}

} // namespace

// Compares the table with the system's converter byte by byte, then checks that encode undoes
// decode and refuses what the page cannot hold.
class TestWindows1250 : public QObject {
    Q_OBJECT

private slots:
    void everyByteAsTheSystemReadsIt();
    void everyByteComesBack();
    void encode_data();
    void encode();
    void decodeAppendKeepsTheText();
};

void TestWindows1250::everyByteAsTheSystemReadsIt()
{
    // The counter is an int, since a uchar would wrap from 255 to 0 and the loop would not end.
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t table = Windows1250::Table[byte];
        const std::optional<char16_t> system = systemDecode(uchar(byte));
        const QByteArray where = "byte " + QByteArray::number(byte, 16);
        if (undefinedByte(uchar(byte))) {
            // iconv refuses them; Windows reads them as the controls.
            QVERIFY2(!system || *system == byte, where);
            // The table's own reading is fixed here whatever the system does, so that these five
            // bytes survive a round trip too.
            QCOMPARE(table, char16_t(byte));
        } else {
            QVERIFY2(system, where);
            QVERIFY2(table == *system, where + " is U+" + QByteArray::number(table, 16));
        }
    }
}

void TestWindows1250::everyByteComesBack()
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QString text = Windows1250::decode(all);
    // One UTF-16 unit for each byte. Encoding back to the same 256 bytes also proves that no two
    // bytes share a character.
    QCOMPARE(text.size(), 256);
    QCOMPARE(Windows1250::encode(text), std::optional<QByteArray>(all));
}

void TestWindows1250::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QByteArray>>("bytes");
    // An empty text encodes to an empty array, which is a success; an optional without a value
    // means the text cannot be encoded.
    QTest::newRow("empty") << QString() << std::optional<QByteArray>(QByteArray());
    QTest::newRow("Czech") << QStringLiteral(u"Příliš žluťoučký kůň úpěl ďábelské ódy")
                           << std::optional<QByteArray>(
                                  "P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2 \xfap\xecl "
                                  "\xef\xe1\x62\x65lsk\xe9 \xf3\x64y");
    QTest::newRow("euro, dashes, quotes")
        << QStringLiteral(u"€ – — „“") << std::optional<QByteArray>("\x80 \x96 \x97 \x84\x93");
    QTest::newRow("a letter of another code page")
        << QStringLiteral(u"Ærø") << std::optional<QByteArray>();
    QTest::newRow("Cyrillic") << QStringLiteral(u"Москва") << std::optional<QByteArray>();
    // One character outside the page refuses the whole text, although "gól" alone would encode.
    // The emoji is two surrogates in UTF-16.
    QTest::newRow("beyond the BMP") << QStringLiteral(u"gól 😀") << std::optional<QByteArray>();
    QTest::newRow("a lone surrogate") << QString(QChar(0xd83d)) << std::optional<QByteArray>();
}

void TestWindows1250::encode()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QByteArray>, bytes);
    QCOMPARE(Windows1250::encode(text), bytes);
    // Refused texts have no bytes to decode, so the way back is checked only for the others.
    if (bytes)
        QCOMPARE(Windows1250::decode(*bytes), text);
}

void TestWindows1250::decodeAppendKeepsTheText()
{
    QString text = QStringLiteral(u"řádek: ");
    Windows1250::decodeAppend("\x9e\xe1k", text);
    QCOMPARE(text, QStringLiteral(u"řádek: žák"));
    // Empty input must leave the earlier text in place, not clear it.
    Windows1250::decodeAppend({}, text);
    QCOMPARE(text, QStringLiteral(u"řádek: žák"));
}

QTEST_GUILESS_MAIN(TestWindows1250)
#include "tst_windows1250.moc"
