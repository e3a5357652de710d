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
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        lines.append(text.sliced(start, i - start));
        // Only CR LF is one line end made of two characters; LF CR is two line ends.
        i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        start = i;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

QStringList readLines(const QString &path)
{
    return splitLines(decode(Files::readAll(path, MaxFileSize)));
}

} // namespace TextFile
