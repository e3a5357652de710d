#include "platform/TextFile.h"

#include "platform/Files.h"

#include <QStringDecoder>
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

QString decodeWindows1250(QByteArrayView bytes)
{
    // Qt provides the code page through ICU, which Qt is built with on the platforms the
    // program is made for.
    QStringDecoder decoder("windows-1250", QStringDecoder::Flag::Stateless);
    Q_ASSERT(decoder.isValid());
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
    const qsizetype nul = bytes.indexOf('\0');
    QByteArrayView text = QByteArrayView(bytes).first(nul < 0 ? bytes.size() : nul);

    const QByteArrayView bom("\xEF\xBB\xBF");
    if (text.startsWith(bom))
        return QString::fromUtf8(text.sliced(bom.size()));
    if (!isAscii(text)) {
        if (auto utf8 = decodeUtf8(text))
            return *utf8;
    }
    return decodeWindows1250(text);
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

QStringList readLines(const QString &path)
{
    // The file's bytes go before the text is split: a list may be as large as MaxFileSize.
    const QString text = decode(Files::readAll(path, MaxFileSize));
    return splitLines(text);
}

} // namespace TextFile
