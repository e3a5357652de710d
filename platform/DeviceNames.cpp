// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DeviceNames.h"

#include <QString>

#include <array>

namespace DeviceNames {

// Cuts the name down to its base, then tries the fixed names and last the four-character port
// names.
bool isWindowsDevice(QStringView fileName)
{
    // Without a dot indexOf gives -1, for which left returns the whole name; "nul.tar.gz" gives
    // "nul".
    QStringView base = fileName.left(fileName.indexOf(u'.'));
    while (base.endsWith(u' '))
        base.chop(1);
    static constexpr std::array<QStringView, 6> plain = {u"CON", u"PRN",    u"AUX",
                                                         u"NUL", u"CONIN$", u"CONOUT$"};
    for (const QStringView device : plain) {
        if (base.compare(device, Qt::CaseInsensitive) == 0)
            return true;
    }
    // COM0 to COM9 and LPT0 to LPT9, and with the superscript digits 1, 2 and 3.
    if (base.size() != 4)
        return false;
    // The base has exactly four characters here, so first(3) and base[3] stay in range; "COM10"
    // has already been turned down.
    const QStringView port = base.first(3);
    if (port.compare(u"COM", Qt::CaseInsensitive) != 0 &&
        port.compare(u"LPT", Qt::CaseInsensitive) != 0)
        return false;
    const QChar digit = base[3];
    return (digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' ||
           digit == u'\u00B3';
}

} // namespace DeviceNames
