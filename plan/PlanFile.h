// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillBundle.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

// The plan file (*.kalimor): everything the coach typed and chose, kept to be opened and changed
// again. A JSON document in UTF-8 with a format name and version. This unit only turns the values
// into bytes and back, and checks them; putting them into the windows is the main window's work.
namespace PlanFile {

// Version 2 holds each chosen drill whole; a file of version 1 names the drawing only.
inline constexpr int Version = 2;
inline const QString FormatName = QStringLiteral("kalimor-plan");
inline const QString Suffix = QStringLiteral("kalimor");

// The limits that keep a damaged or hostile file from eating the memory. A file that keeps them
// is always smaller than MaxFileSize: at most 3 UTF-8 bytes a character, 21 texts of at most
// MaxTextLength characters, four drills and the lines' framing.
inline constexpr qsizetype MaxFileSize = 16 * 1024 * 1024;
inline constexpr qsizetype MaxTextLength = 64 * 1024;
inline constexpr qsizetype MaxDescriptionLines = 1000;
inline constexpr qsizetype MaxDrawingName = 255;

inline constexpr int TopicCount = 6;
inline constexpr int SectionCount = 9;
inline constexpr int DrillCount = 4;
static_assert(21 * 3 * MaxTextLength + DrillCount * DrillBundle::MaxEncodedDrill + 1024 * 1024 <
              MaxFileSize);

// One of the nine sections. Which values count depends on the section's kind (RadkyPlanu):
// a plain section has minutes and a comment, the game only a comment (its minutes are what the
// others leave), a drawn section its minutes and, once an exercise is chosen, the exercise.
struct Section {
    int minutes = 0;
    QString comment;
    bool chosen = false;
    QString name;
    // One element a paragraph, as the slot holds them.
    QStringList description;
    // The drawing's file name in the catalogue folder, without the folder.
    QString drawing;
    // The drill whole, as it was when the plan was saved, so that the plan shows it in any
    // catalogue; no name when the file holds none (version 1, or a drawing that was missing).
    BundledDrill drill;

    bool operator==(const Section &) const = default;
};

struct Plan {
    int length = 120;
    QString team;
    QString period;
    // The training number as the plan holds it: digits, or empty when its box was never left.
    QString number;
    QString date;
    std::array<bool, TopicCount> topics{};
    // In plan order.
    std::array<Section, SectionCount> sections;
    int pictureWidth = 800;

    bool operator==(const Plan &) const = default;
};

// Parses and checks the bytes of a plan file: the plan, or what is wrong with the bytes, in
// Czech. Nothing of a file with any fault comes out.
Result<Plan> read(const QByteArray &bytes);

// The reader's refusal of a file larger than MaxFileSize.
QString tooLarge();

// The bytes of the plan file at path, through the platform's bounded reader that never waits on
// what is no regular file; or why they cannot be read, in Czech.
Result<QByteArray> load(const QString &path);

// What the reader would refuse in the plan's values, in Czech; empty when they are fine. A plan
// that passes is written so that read() gives it back equal.
QString check(const Plan &plan);

// The plan's file, for a plan that passes check().
QByteArray write(const Plan &plan);

} // namespace PlanFile
