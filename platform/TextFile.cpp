// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextFile.h"

#include "platform/Errors.h"
#include "platform/Files.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <optional>

namespace {

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// Decodes as UTF-8, or returns nothing when the bytes are not valid UTF-8.
std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Qt provides the legacy code pages through ICU. A Qt built without it has none: ASCII text
// still reads, as it is the same in every code page, but anything else is an error rather than
// a guess.
QString decodeLegacy(QByteArrayView bytes, const char *codePage)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(codePage, QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) {
        throw EInOutError(QStringLiteral("Cannot read text in the %1 code page: this build of "
                                         "Qt cannot decode it")
                              .arg(QString::fromLatin1(codePage)));
    }
    return decoder.decode(bytes);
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
    if (!isAscii(text)) {
        if (auto utf8 = decodeUtf8(text))
            return *utf8;
    }
    return decodeLegacy(text, codePage);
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
