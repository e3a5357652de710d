// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The header's date is free text. Text in one of the usual Czech forms is a date: "4. 3. 2025",
// "4.3.2025", the same after a weekday ("úterý 4. 3. 2025", "út, 4.3.2025") and "2025-03-04".
// Anything else, or a day that does not exist, is no date.
namespace UnitDate {

std::optional<QDate> parse(const QString &text);

} // namespace UnitDate
