// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// What kind of drill a catalogue entry is: its topic, difficulty and rink, each unknown
// (std::nullopt) when nothing says it. They come, in this order of preference:
//   1. from the drill's description file kresby/<name>.drill, when it reads;
//   2. else from its text file text/<name>.txt: the line "Zaměření: <topic>, obtížnost <level>."
//      that the editor writes (the words of topicText and levelText); a text gives no rink;
//   3. else nothing: every part unknown, shown as "nezařazeno".
struct DrillMetadata {
    std::optional<Topic> topic;
    std::optional<Level> level;
    std::optional<RinkLayout> layout;

    // Everything the drill's description says.
    static DrillMetadata of(const Drill &drill);
    // What a text's "Zaměření:" line says; nothing when it has none in the house style. The first
    // line (the name) is never taken for it.
    static DrillMetadata fromText(const QStringList &lines);
    // What the description file at path says; nothing when it cannot be read or does not parse.
    static std::optional<DrillMetadata> ofDescriptionFile(const QString &path);
    // The metadata of the catalogue drawing (a file name in cviceni/, such as "obrana-2na2.jpg"),
    // read from the working directory as above. Never throws: a file that cannot be read counts
    // as missing.
    static DrillMetadata ofCatalogueDrawing(const QString &drawing);

    bool isKnown() const { return topic || level || layout; }
    friend bool operator==(const DrillMetadata &, const DrillMetadata &) = default;
};

// Every value of each part, in the order they are offered to the coach.
inline constexpr std::array AllTopics = {Topic::Attack,    Topic::Defence,  Topic::SetPieces,
                                         Topic::Technique, Topic::Shooting, Topic::Goalkeeping};
inline constexpr std::array AllLevels = {Level::Low, Level::Medium, Level::High};
inline constexpr std::array AllLayouts = {RinkLayout::Full, RinkLayout::TwoHalves};

// The text shown for a part nothing says.
inline const QString UnclassifiedText = QStringLiteral("nezařazeno");

// The part as shown to the coach: topicText, levelText or layoutText, or "nezařazeno".
QString shownTopic(const DrillMetadata &metadata);
QString shownLevel(const DrillMetadata &metadata);
QString shownLayout(const DrillMetadata &metadata);

// The catalogue name of a drawing: its file name without the part from its last dot on.
QString catalogueName(const QString &drawing);
