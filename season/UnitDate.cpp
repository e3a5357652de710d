// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/UnitDate.h"

#include <QStringList>
#include <QStringView>

#include <algorithm>

// Read by hand rather than with QRegularExpression: the season's plans are read on threads of
// their own, and in the Windows build a thread that has matched a QRegularExpression crashes as
// it ends (MinGW runs Qt's per-thread matching stack's destructor on storage already freed).
namespace UnitDate {

namespace {

// The weekdays as coaches write them: in full or shortened, with or without the diacritics. A
// bracket holds the letters that one place takes.
const QStringList &weekdays()
{
    static const QStringList names{QStringLiteral("pond[eě]l[ií]"),
                                   QStringLiteral("[uú]ter[yý]"),
                                   QStringLiteral("st[rř]eda"),
                                   QStringLiteral("[cč]tvrtek"),
                                   QStringLiteral("p[aá]tek"),
                                   QStringLiteral("sobota"),
                                   QStringLiteral("ned[eě]le"),
                                   QStringLiteral("po"),
                                   QStringLiteral("[uú]t"),
                                   QStringLiteral("st"),
                                   QStringLiteral("[cč]t"),
                                   QStringLiteral("p[aá]"),
                                   QStringLiteral("so"),
                                   QStringLiteral("ne")};
    return names;
}

// Whether the word, in small letters, is spelled as the name says.
bool spelledAs(QStringView word, QStringView name)
{
    qsizetype at = 0;
    for (qsizetype i = 0; i < name.size(); ++i, ++at) {
        if (at == word.size())
            return false;
        if (name[i] != u'[') {
            if (word[at] != name[i])
                return false;
            continue;
        }
        const qsizetype close = name.indexOf(u']', i);
        if (!name.sliced(i + 1, close - i - 1).contains(word[at]))
            return false;
        i = close;
    }
    return at == word.size();
}

bool isWeekday(QStringView word)
{
    const QString small = word.toString().toCaseFolded();
    return std::any_of(weekdays().begin(), weekdays().end(),
                       [&](const QString &name) { return spelledAs(small, name); });
}

// The text read from the start, a part at a time; each part read moves past it.
class Reader {
public:
    explicit Reader(QStringView text)
        : m_text(text)
    {
    }

    bool atEnd() const { return m_at == m_text.size(); }

    // One character, if it is c.
    bool take(QChar c)
    {
        if (atEnd() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    // The spaces there are; how many.
    qsizetype spaces()
    {
        const qsizetype start = m_at;
        while (!atEnd() && m_text[m_at].isSpace())
            ++m_at;
        return m_at - start;
    }

    // A number of between least and most digits; -1 when fewer are there.
    int number(int least, int most)
    {
        int value = 0;
        int count = 0;
        for (; count < most && !atEnd() && isDigit(m_text[m_at]); ++count, ++m_at)
            value = value * 10 + (m_text[m_at].unicode() - u'0');
        return count >= least ? value : -1;
    }

    // The letters there are.
    QStringView word()
    {
        const qsizetype start = m_at;
        while (!atEnd() && m_text[m_at].isLetter())
            ++m_at;
        return m_text.sliced(start, m_at - start);
    }

private:
    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

    QStringView m_text;
    qsizetype m_at = 0;
};

std::optional<QDate> valid(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// "4. 3. 2025", also after a weekday with a dot or a comma and a space ("út, 4.3.2025").
std::optional<QDate> czechForm(QStringView text)
{
    Reader reader(text);
    if (const QStringView weekday = reader.word(); !weekday.isEmpty()) {
        if (!isWeekday(weekday))
            return std::nullopt;
        reader.take(u'.');
        reader.take(u',');
        if (reader.spaces() == 0)
            return std::nullopt;
    }
    const int day = reader.number(1, 2);
    if (day < 0 || !reader.take(u'.'))
        return std::nullopt;
    reader.spaces();
    const int month = reader.number(1, 2);
    if (month < 0 || !reader.take(u'.'))
        return std::nullopt;
    reader.spaces();
    const int year = reader.number(4, 4);
    if (year < 0 || !reader.atEnd())
        return std::nullopt;
    return valid(year, month, day);
}

// "2025-03-04".
std::optional<QDate> isoForm(QStringView text)
{
    Reader reader(text);
    const int year = reader.number(4, 4);
    if (year < 0 || !reader.take(u'-'))
        return std::nullopt;
    const int month = reader.number(2, 2);
    if (month < 0 || !reader.take(u'-'))
        return std::nullopt;
    const int day = reader.number(2, 2);
    if (day < 0 || !reader.atEnd())
        return std::nullopt;
    return valid(year, month, day);
}

} // namespace

std::optional<QDate> parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (const std::optional<QDate> date = czechForm(trimmed))
        return date;
    return isoForm(trimmed);
}

} // namespace UnitDate
