// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The catalogue's file names: lower-case ASCII letters, digits and hyphens, which every file
// system takes and the catalogue sorts as expected.
namespace FileNames {

// The file name for a drill's name: diacritics dropped, lower case, spaces and other marks as
// single hyphens, at most MaxLength characters; never a name that a system reserves or that
// the catalogue uses for its blank drawing.
QString fromName(const QString &name);

// Whether fromName would keep the name as it is.
bool isValid(const QString &fileName);

constexpr int MaxLength = 60;

} // namespace FileNames
