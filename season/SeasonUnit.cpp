// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/SeasonUnit.h"

#include "season/UnitDate.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// The number is digits of any length: one is added to them as to a written number.
QString plusOne(const QString &number)
{
    QString digits = number.isEmpty() ? QStringLiteral("0") : number;
    qsizetype at = digits.size() - 1;
    for (; at >= 0 && digits[at] == u'9'; --at)
        digits[at] = u'0';
    if (at < 0)
        digits.prepend(u'1');
    else
        digits[at] = QChar(digits[at].unicode() + 1);
    return digits;
}

} // namespace

bool SeasonUnit::earlier(const SeasonUnit &a, const SeasonUnit &b)
{
    const QDate dayA = a.day();
    const QDate dayB = b.day();
    if (dayA != dayB)
        return dayA < dayB;
    // On one day, a dated unit before the undated ones, which keep their files' order.
    if (a.date.has_value() != b.date.has_value())
        return a.date.has_value();
    if (!a.date && a.fileTime != b.fileTime)
        return a.fileTime < b.fileTime;
    return a.shownPath < b.shownPath;
}

Result<PlanFile::Plan> readPlan(const QString &path)
{
    const Result<QByteArray> bytes = PlanFile::load(path);
    if (!bytes.ok())
        return Result<PlanFile::Plan>::refused(bytes.problem());
    return PlanFile::read(bytes.value());
}

SeasonUnit readSeasonUnit(const QFileInfo &file, const QString &shownPath)
{
    SeasonUnit unit;
    unit.path = file.filePath();
    unit.shownPath = shownPath;
    unit.fileTime = file.lastModified();
    Result<PlanFile::Plan> read = readPlan(unit.path);
    if (!read.ok()) {
        unit.damage = read.problem();
        return unit;
    }
    unit.plan = std::move(read).value();
    // A plan carries its drills' files, a season's worth of them many megabytes: only their
    // names stay.
    for (PlanFile::Section &section : unit.plan.sections)
        section.drill = BundledDrill{section.drill.name, {}, {}, {}};
    unit.date = UnitDate::parse(unit.plan.date);
    return unit;
}

PlanFile::Plan nextUnit(const PlanFile::Plan &plan)
{
    PlanFile::Plan next = plan;
    const bool digits = std::all_of(plan.number.begin(), plan.number.end(),
                                    [](QChar c) { return c.isDigit() && c.unicode() < 128; });
    if (digits)
        next.number = plusOne(plan.number);
    next.date.clear();
    return next;
}
