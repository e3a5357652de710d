// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FontFamilies.h"

#include "platform/FontPreload.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

namespace {

// The family as the font database spells it, or none where it is not there. (Qt keeps the
// stand-ins in lower case.)
QString spelledAsInstalled(const QStringList &known, const QString &family)
{
    for (const QString &installed : known) {
        if (installed.compare(family, Qt::CaseInsensitive) == 0)
            return installed;
    }
    return {};
}

// As Qt goes about it: the family, then each of its own stand-ins in turn (not theirs).
QString installedAmong(const QStringList &known, const QString &family)
{
    const QStringList candidates = QStringList{family} + QFont::substitutes(family);
    for (const QString &candidate : candidates) {
        const QString installed = spelledAsInstalled(known, candidate);
        if (!installed.isEmpty())
            return installed;
    }
    return family;
}

bool namesAFamily(const QWidget *widget)
{
    return widget->testAttribute(Qt::WA_SetFont) &&
           (widget->font().resolveMask() & QFont::FamiliesResolved);
}

} // namespace

namespace FontFamilies {

QString installed(const QString &family)
{
    FontPreload::wait();
    return installedAmong(QFontDatabase::families(), family);
}

void useInstalled(QWidget *root)
{
    FontPreload::wait();
    const QStringList known = QFontDatabase::families();
    QList<QWidget *> widgets{root};
    widgets += root->findChildren<QWidget *>();
    // Parents come before their children, so a child that only inherits the family has it
    // already when its turn comes, and keeps inheriting it.
    for (QWidget *widget : widgets) {
        if (!namesAFamily(widget))
            continue;
        QFont font = widget->font();
        const QString family = installedAmong(known, font.family());
        if (family.compare(font.family(), Qt::CaseInsensitive) == 0)
            continue;
        font.setFamily(family);
        widget->setFont(font);
    }
}

} // namespace FontFamilies
