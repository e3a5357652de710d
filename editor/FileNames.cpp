// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/FileNames.h"

#include "platform/DeviceNames.h"

namespace {

// The catalogue's blank rink, and the device names that Windows refuses as file names.
bool isReserved(const QString &name)
{
    return name == u"empty" || DeviceNames::isWindowsDevice(name);
}

} // namespace

namespace FileNames {

QString fromName(const QString &name)
{
    QString result;
    bool gap = false;
    for (const QChar c : name.normalized(QString::NormalizationForm_KD)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue; // the accents of decomposed letters
        const char16_t u = c.toLower().unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')) {
            if (gap && !result.isEmpty())
                result += u'-';
            result += QChar(u);
            gap = false;
        } else {
            gap = true;
        }
    }
    result.truncate(MaxLength);
    while (result.endsWith(u'-'))
        result.chop(1);
    if (result.isEmpty())
        return QStringLiteral("cviceni");
    if (isReserved(result))
        result += QStringLiteral("-1");
    return result;
}

bool isValid(const QString &fileName)
{
    return !fileName.isEmpty() && fromName(fileName) == fileName;
}

} // namespace FileNames
