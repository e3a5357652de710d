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

// The name proposed for a copy of a drill: NAME-kopie, else NAME-kopie-2, -3 and so on, the
// first one taken() refuses; never longer than MaxLength.
template <typename Taken> QString copyOf(const QString &fileName, Taken taken)
{
    for (int n = 1;; ++n) {
        const QString suffix =
            n == 1 ? QStringLiteral("-kopie") : QStringLiteral("-kopie-%1").arg(n);
        QString base = fileName.left(MaxLength - suffix.size());
        while (base.endsWith(u'-'))
            base.chop(1);
        const QString name = base + suffix;
        if (!taken(name))
            return name;
    }
}

} // namespace FileNames
