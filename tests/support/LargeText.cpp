// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LargeText.h"

#include <QStringList>

namespace LargeText {

QString prose(int length)
{
    static const QStringList words = {
        QStringLiteral("přihrávka"), QStringLiteral("do"),     QStringLiteral("pohybu,"),
        QStringLiteral("střelba"),   QStringLiteral("z"),      QStringLiteral("první"),
        QStringLiteral("obránce"),   QStringLiteral("jen"),    QStringLiteral("pasivně;"),
        QStringLiteral("brankář"),   QStringLiteral("vyráží"), QStringLiteral("po"),
        QStringLiteral("minutě."),
    };
    QString text;
    // The loop can overshoot by at most nine characters, the longest word with its space, so the
    // text never has to be reallocated.
    text.reserve(length + 16);
    // Stepping by 5 through 13 words visits each one before any repeats: 0, 5, 10, 2, 7 and so on.
    for (int i = 0; text.size() < length; ++i)
        text += words[(i * 5) % words.size()] + QLatin1Char(' ');
    text.truncate(length);
    // The cut may fall just after a space; replacing it, not trimming it, keeps the exact length.
    if (text.endsWith(QLatin1Char(' ')))
        text.back() = u'x';
    return text;
}

} // namespace LargeText
