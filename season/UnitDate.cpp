// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/UnitDate.h"

#include <QRegularExpression>

namespace UnitDate {

namespace {

// The weekdays as coaches write them: in full or shortened, with or without the diacritics.
const QRegularExpression &czechForm()
{
    // The weekday is optional, but needs a space after it, and it is not compared with the date.
    // The anchors refuse any further text, such as a time after the year.
    static const QRegularExpression form(
        QStringLiteral("^(?:(?:pond[eě]l[ií]|[uú]ter[yý]|st[rř]eda|[cč]tvrtek|p[aá]tek|sobota|"
                       "ned[eě]le|po|[uú]t|st|[cč]t|p[aá]|so|ne)\\.?,?\\s+)?"
                       "(\\d{1,2})\\.\\s*(\\d{1,2})\\.\\s*(\\d{4})$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return form;
}

const QRegularExpression &isoForm()
{
    // Month and day need two digits each: "2025-3-4" is no date.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    return form;
}

std::optional<QDate> valid(int year, int month, int day)
{
    // The patterns check only the shape; 30. 2. 2025 passes them and is refused here.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

std::optional<QDate> parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The groups stand as day, month, year, so they are handed over in reverse.
    if (const auto match = czechForm().match(trimmed); match.hasMatch())
        return valid(match.captured(3).toInt(), match.captured(2).toInt(),
                     match.captured(1).toInt());
    if (const auto match = isoForm().match(trimmed); match.hasMatch())
        return valid(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    return std::nullopt;
}

} // namespace UnitDate
