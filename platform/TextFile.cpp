// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextFile.h"

#include "platform/Errors.h"
#include "platform/Files.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <bitset>
#include <optional>

namespace {

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// Qt provides the legacy code pages through ICU. A Qt built without it has none: ASCII text
// still reads, as it is the same in every code page, but anything else is an error rather than
// a guess. Every part of a text that is not UTF-8 is decoded here, by one decoder per text.
class LegacyDecoder {
public:
    explicit LegacyDecoder(const char *codePage)
        : m_codePage(codePage)
    {
    }

    // Decodes the bytes to out, which has room for one character per byte; returns the end.
    QChar *decode(QByteArrayView bytes, QChar *out)
    {
        if (isAscii(bytes))
            return std::transform(bytes.begin(), bytes.end(), out,
                                  [](char c) { return QLatin1Char(c); });
        if (!m_decoder) {
            m_decoder.emplace(m_codePage, QStringDecoder::Flag::Stateless);
            if (!m_decoder->isValid()) {
                throw EInOutError(QStringLiteral("Cannot read text in the %1 code page: this "
                                                 "build of Qt cannot decode it")
                                      .arg(QString::fromLatin1(m_codePage)));
            }
        }
        return m_decoder->appendToBuffer(out, bytes);
    }

private:
    const char *m_codePage;
    std::optional<QStringDecoder> m_decoder;
};

// The characters that Windows-1250 can hold: ASCII and what its upper half decodes to. A Qt
// that cannot decode Windows-1250 does not know them, and then every valid UTF-8 line is taken
// as UTF-8.
class Windows1250Repertoire {
public:
    Windows1250Repertoire()
    {
        for (char16_t c = 0; c < 0x80; ++c)
            m_holds.set(c);
        QStringDecoder decoder("windows-1250", QStringDecoder::Flag::Stateless);
        m_known = decoder.isValid();
        if (!m_known)
            return;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char one = char(byte);
            const QString decoded = decoder.decode(QByteArrayView(&one, 1));
            if (decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter)
                m_holds.set(decoded[0].unicode());
        }
    }

    bool holdsAll(const QChar *begin, const QChar *end) const
    {
        if (!m_known)
            return std::find(begin, end, QChar::ReplacementCharacter) == end;
        return std::all_of(begin, end, [this](QChar c) { return m_holds.test(c.unicode()); });
    }

private:
    std::bitset<0x10000> m_holds;
    bool m_known = false;
};

// A line is UTF-8 when it is valid UTF-8 with a multi-byte sequence and every character is one
// that Windows-1250 can hold. So a line that another editor added in UTF-8 reads right, while
// Windows-1250 bytes that happen to form valid UTF-8 ("SK ČŽ Praha": C8 8E is "Ȏ") still read
// as they were written.
bool decodeUtf8Line(QByteArrayView line, QString &decoded)
{
    static const Windows1250Repertoire windows1250;
    if (isAscii(line))
        return false;
    decoded.resize(line.size());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar *end = utf8.appendToBuffer(decoded.data(), line);
    decoded.truncate(end - decoded.constData());
    return !utf8.hasError() && windows1250.holdsAll(decoded.cbegin(), decoded.cend());
}

// Calls visit(start, length) for every line of the text, as splitLines splits it.
template <typename Visit> void forEachLine(const QString &text, Visit visit)
{
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        visit(start, i - start);
        // Only CR LF is one line end made of two characters; LF CR is two line ends.
        i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        start = i;
    }
    if (start < text.size())
        visit(start, text.size() - start);
}

} // namespace

namespace TextFile {

QString decode(const QByteArray &bytes)
{
    return decode(bytes, "windows-1250");
}

QString decode(const QByteArray &bytes, const char *codePage)
{
    const qsizetype nul = bytes.indexOf('\0');
    QByteArrayView text = QByteArrayView(bytes).first(nul < 0 ? bytes.size() : nul);

    const QByteArrayView bom("\xEF\xBB\xBF");
    if (text.startsWith(bom))
        return QString::fromUtf8(text.sliced(bom.size()));

    // Neither encoding makes more characters than bytes.
    QString decoded(text.size(), Qt::Uninitialized);
    QChar *out = decoded.data();
    // The lines that are not UTF-8 go to the legacy decoder together, with their line ends:
    // CR and LF are the same bytes in both encodings and never part of a UTF-8 sequence.
    LegacyDecoder legacy(codePage);
    QString utf8Line;
    qsizetype legacyFrom = 0;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n')
            continue;
        if (decodeUtf8Line(text.sliced(lineStart, i - lineStart), utf8Line)) {
            out = legacy.decode(text.sliced(legacyFrom, lineStart - legacyFrom), out);
            out = std::copy(utf8Line.cbegin(), utf8Line.cend(), out);
            legacyFrom = i;
        }
        lineStart = i + 1;
    }
    out = legacy.decode(text.sliced(legacyFrom), out);
    decoded.truncate(out - decoded.constData());
    return decoded;
}

QStringList splitLines(const QString &text)
{
    // Counted first, so that the list takes no more room than its lines need.
    qsizetype count = 0;
    forEachLine(text, [&](qsizetype, qsizetype) { ++count; });
    QStringList lines;
    lines.reserve(count);
    forEachLine(
        text, [&](qsizetype start, qsizetype length) { lines.append(text.sliced(start, length)); });
    return lines;
}

std::optional<QByteArray> encodeWindows1250(const QStringList &lines)
{
    const QString text =
        lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QStringEncoder encoder("windows-1250", QStringEncoder::Flag::Stateless);
    Q_ASSERT(encoder.isValid());
    const QByteArray bytes = encoder.encode(text);
    // The code page lacks many characters; a text that does not come back whole lost some.
    if (encoder.hasError() || decode(bytes) != text)
        return std::nullopt;
    return bytes;
}

QByteArray encode(const QStringList &lines)
{
    if (std::optional<QByteArray> bytes = encodeWindows1250(lines))
        return *bytes;
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QStringList readLines(const QString &path)
{
    // The file's bytes go before the text is split: a list may be as large as MaxFileSize.
    const QString text = decode(Files::readAll(path, MaxFileSize));
    return splitLines(text);
}

} // namespace TextFile
