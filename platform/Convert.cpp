// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Convert.h"

#include "platform/Errors.h"

#include <optional>

namespace {

// Only spaces may stand before the number; a tab there is as wrong as any other character.
bool isBlank(QChar c)
{
    return c == u' ';
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The length of a hexadecimal prefix at position i, 0 when there is none.
qsizetype hexPrefix(QStringView text, qsizetype i)
{
    const QStringView rest = text.mid(i);
    if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X'))
        return 1;
    if (rest.startsWith(u"0x") || rest.startsWith(u"0X"))
        return 2;
    return 0;
}

// Digits from i to the end in the given base; nullopt when there are none, when another
// character follows, or when the value passes the limit.
std::optional<quint64> digits(QStringView text, qsizetype i, int base, quint64 limit)
{
    if (i >= text.size())
        return std::nullopt;
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * quint64(base) + quint64(digit);
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

std::optional<int> parse(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (const qsizetype prefix = hexPrefix(text, i)) {
        // A 32-bit pattern; the sign then negates it in 32-bit arithmetic.
        const auto value = digits(text, i + prefix, 16, 0xFFFFFFFFu);
        if (!value)
            return std::nullopt;
        const quint32 pattern = quint32(*value);
        return int(negative ? 0u - pattern : pattern);
    }
    const quint64 limit = negative ? 2147483648u : 2147483647u;
    const auto value = digits(text, i, 10, limit);
    if (!value)
        return std::nullopt;
    return int(negative ? -qint64(*value) : qint64(*value));
}

} // namespace

int StrToInt(const QString &text)
{
    if (const auto value = parse(text))
        return *value;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}
