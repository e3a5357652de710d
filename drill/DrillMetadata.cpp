// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/DrillMetadata.h"

#include "drill/DrillFile.h"
#include "platform/Catalogue.h"
#include "platform/Files.h"
#include "platform/TextFile.h"

#include <QRegularExpression>

#include <array>
#include <exception>

namespace {

// No description file comes near this; a bigger one is no drill.
constexpr qint64 MaxDrillFileSize = 1024 * 1024;

// Goes through the values and compares the text of each with the word, ignoring case. An unknown
// word gives std::nullopt, so a misspelt topic reads as unclassified rather than as an error.
template <typename T, std::size_t N, typename Text>
std::optional<T> named(const std::array<T, N> &values, Text text, const QString &word)
{
    for (const T value : values) {
        if (text(value).compare(word, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// The text function is called only for a value that is set.
template <typename T, typename Text> QString shown(const std::optional<T> &value, Text text)
{
    return value ? text(*value) : UnclassifiedText;
}

} // namespace

DrillMetadata DrillMetadata::of(const Drill &drill)
{
    return {drill.topic, drill.level, drill.layout};
}

DrillMetadata DrillMetadata::fromText(const QStringList &lines)
{
    // "Zaměření: trénink brankářů, obtížnost vysoká." as catalogueText writes it; the difficulty
    // and the full stop may be missing in a text typed by hand.
    static const QRegularExpression focus(
        QStringLiteral("^\\s*Zaměření\\s*:\\s*(.*?)\\s*(?:,\\s*obtížnost\\s+(.*?))?\\s*\\.?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // The first line that matches decides, even when neither of its words is known; later lines
    // are not looked at.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = focus.match(lines.at(i));
        if (!match.hasMatch())
            continue;
        DrillMetadata metadata;
        metadata.topic = named(AllTopics, topicText, match.captured(1));
        // For "Zaměření: trénink brankářů" the second group takes no part in the match,
        // captured(2) is a null string and the level stays unknown.
        metadata.level = named(AllLevels, levelText, match.captured(2));
        return metadata;
    }
    return {};
}

std::optional<DrillMetadata> DrillMetadata::ofDescriptionFile(const QString &path)
{
    try {
        // The drill's name is no part of the metadata, so an empty one will do. A failed read and
        // a failed parse both end in the catch below.
        return of(DrillFile::parse(Files::readAll(path, MaxDrillFileSize), path, QString()));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

DrillMetadata DrillMetadata::ofCatalogueDrawing(const QString &drawing)
{
    const QString name = catalogueName(drawing);
    const QString description = Files::findFile(Catalogue::DescriptionsFolder,
                                                name + QLatin1StringView(DrillFile::Extension));
    if (!description.isEmpty()) {
        // A description that parses decides alone, and the text is not consulted. One that does
        // not parse falls through to the text.
        if (const std::optional<DrillMetadata> metadata = ofDescriptionFile(description))
            return *metadata;
    }
    try {
        // The search ignores case, so this also finds the ".txt" files that DrillImport writes.
        const QString text = Files::findFile(Catalogue::TextsFolder, name + QStringLiteral(".TXT"));
        if (!text.isEmpty())
            return fromText(TextFile::readLines(text));
    } catch (const std::exception &) {
        // A text that cannot be read says nothing either.
    }
    return {};
}

QString shownTopic(const DrillMetadata &metadata)
{
    return shown(metadata.topic, topicText);
}

QString shownLevel(const DrillMetadata &metadata)
{
    return shown(metadata.level, levelText);
}

QString shownLayout(const DrillMetadata &metadata)
{
    return shown(metadata.layout, layoutText);
}

QString catalogueName(const QString &drawing)
{
    // Without a slash the section is the whole string, so a bare file name works as well as a
    // path.
    const QString file = drawing.section(QLatin1Char('/'), -1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // "cviceni/obrana.v2.jpg" gives "obrana.v2", and a name without a dot is returned whole.
    return dot < 0 ? file : file.left(dot);
}
