// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/Drill.h"

#include <algorithm>
#include <cmath>

// Spreads queued markers into single symbols, gives each rink layout its panel count and size in
// metres, tests or clamps points against a rink, and words a drill in Czech for the catalogue. The
// functions keep no state between calls. Panel::symbols flattens what Marker::symbols returns for
// each marker, and catalogueText builds its line from topicText and levelText.
QList<Marker> Marker::symbols() const
{
    if (!isQueue())
        return {*this};
    QList<Marker> list;
    // The symbols are evenly spaced with both ends included: a count of 3 puts them at 0, 1/2 and
    // 1 of the way from at to queueEnd. A count of 1 would divide by zero here, so only queues may
    // get this far.
    for (int i = 0; i < count; ++i)
        list.append(single(shape, at + (queueEnd - at) * i / (count - 1), facingUp));
    return list;
}

QList<Marker> Panel::symbols() const
{
    QList<Marker> list;
    for (const Marker &marker : markers)
        list.append(marker.symbols());
    return list;
}

// One panel matches panelCount for every layout but TwoHalves, which needs a second.
Drill Drill::blank()
{
    Drill drill;
    drill.panels.append(Panel());
    return drill;
}

int panelCount(RinkLayout layout)
{
    return layout == RinkLayout::TwoHalves ? 2 : 1;
}

QSizeF panelSize(RinkLayout layout)
{
    switch (layout) {
    case RinkLayout::Full:
        return {RinkWidthMetres, 40.0};
    case RinkLayout::TwoHalves:
        return {RinkWidthMetres, 20.0};
    case RinkLayout::Small:
        return {10.0, 20.0};
    }
    // A value outside the enum gives an invalid QSizeF, -1 by -1.
    return {};
}

double panelLength(RinkLayout layout)
{
    return panelSize(layout).height();
}

bool onRink(const QPointF &metres, const QSizeF &rink)
{
    // Written so that a NaN is off the rink too.
    return metres.x() >= -OutsideMargin && metres.x() <= rink.width() + OutsideMargin &&
           metres.y() >= -OutsideMargin && metres.y() <= rink.height() + OutsideMargin;
}

// The limits are the ones onRink accepts, edges included, so a clamped finite point passes that
// test.
QPointF clampToRink(const QPointF &metres, const QSizeF &rink)
{
    return QPointF(std::clamp(metres.x(), -OutsideMargin, rink.width() + OutsideMargin),
                   std::clamp(metres.y(), -OutsideMargin, rink.height() + OutsideMargin));
}

// Spaces and punctuation are refused. The length counts UTF-16 units, and a letter stored as a
// surrogate pair fails the test.
bool isLabel(const QString &text)
{
    return !text.isEmpty() && text.size() <= MaxLabel &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

QString topicText(Topic topic)
{
    switch (topic) {
    case Topic::Attack:
        return QStringLiteral("nácvik útoku a útočných kombinací");
    case Topic::Defence:
        return QStringLiteral("nácvik obrany");
    case Topic::SetPieces:
        return QStringLiteral("nácvik standardních situací");
    case Topic::Technique:
        return QStringLiteral("cvičení individuální techniky");
    case Topic::Shooting:
        return QStringLiteral("trénink střelby");
    case Topic::Goalkeeping:
        return QStringLiteral("trénink brankářů");
    }
    return {};
}

QString levelText(Level level)
{
    switch (level) {
    case Level::Low:
        return QStringLiteral("nízká");
    case Level::Medium:
        return QStringLiteral("střední");
    case Level::High:
        return QStringLiteral("vysoká");
    }
    return {};
}

QString layoutText(RinkLayout layout)
{
    switch (layout) {
    case RinkLayout::Full:
        return QStringLiteral("celé hřiště");
    case RinkLayout::TwoHalves:
        return QStringLiteral("dvě poloviny hřiště");
    case RinkLayout::Small:
        return QStringLiteral("malé hřiště");
    }
    return {};
}

QStringList catalogueText(const Drill &drill)
{
    QStringList lines = drill.text;
    // The focus line goes second, because the picker reads a text's first line as the drill's
    // name. With no lines at all, the index falls to 0.
    lines.insert(std::min<qsizetype>(1, lines.size()),
                 QStringLiteral("Zaměření: %1, obtížnost %2.")
                     .arg(topicText(drill.topic), levelText(drill.level)));
    return lines;
}
