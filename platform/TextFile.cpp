// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextFile.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Windows1250.h"

#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace {

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// Windows-1250 comes from the program's own table. Qt provides the other legacy code pages
// through ICU; a Qt built without it has none: ASCII text still reads, as it is the same in
// every code page, but anything else is an error rather than a guess. Every part of a text that
// is not UTF-8 is decoded here, by one decoder per text.
class LegacyDecoder {
public:
    explicit LegacyDecoder(const char *codePage)
        : m_codePage(codePage)
        , m_windows1250(qstricmp(codePage, "windows-1250") == 0)
    {
    }

    // Decodes the bytes to out, which has room for one character per byte; returns the end.
    QChar *decode(QByteArrayView bytes, QChar *out)
    {
        if (m_windows1250)
            return std::transform(bytes.begin(), bytes.end(), out,
                                  [](char c) { return Windows1250::toUnicode(uchar(c)); });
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
    bool m_windows1250;
    std::optional<QStringDecoder> m_decoder;
};

// Whether Windows-1250 holds every character.
bool windows1250HoldsAll(const QChar *begin, const QChar *end)
{
    return std::all_of(begin, end,
                       [](QChar c) { return Windows1250::fromUnicode(c.unicode()).has_value(); });
}

// A line is UTF-8 when it is valid UTF-8 with a multi-byte sequence and every character is one
// that Windows-1250 can hold. So a line that another editor added in UTF-8 reads right, while
// Windows-1250 bytes that happen to form valid UTF-8 ("SK ČŽ Praha": C8 8E is "Ȏ") still read
// as they were written.
bool decodeUtf8Line(QByteArrayView line, QString &decoded)
{
    if (isAscii(line))
        return false;
    decoded.resize(line.size());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar *end = utf8.appendToBuffer(decoded.data(), line);
    decoded.truncate(end - decoded.constData());
    return !utf8.hasError() && windows1250HoldsAll(decoded.cbegin(), decoded.cend());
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
    // The code page lacks many characters, and a text whose bytes read as UTF-8 would not come
    // back whole.
    std::optional<QByteArray> bytes = Windows1250::encode(text);
    if (!bytes || decode(*bytes) != text)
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
