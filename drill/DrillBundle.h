// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// A drill's three catalogue files carried as one thing, for a plan file that holds its drills
// and for the file in which a drill, or a club's pack of them, travels from coach to coach.
struct BundledDrill {
    // The catalogue name: the files are cviceni/NAME.jpg, text/NAME.txt and kresby/NAME.drill.
    QString name;
    // Each file's bytes as they stand in the catalogue; no description when the catalogue has
    // none (a drawing and text made by other means).
    QByteArray drawing;
    QByteArray text;
    QByteArray description;

    bool operator==(const BundledDrill &) const = default;
};

// The drill file, *.kalimor-cviceni: a JSON document in UTF-8,
//   {"format": "kalimor-cviceni", "verze": 1, "cviceni": [DRILL, ...]}
// where each DRILL is {"nazev": NAME, "nakres": BASE64, "text": BASE64, "kresba": BASE64}, the
// files' bytes in base64, "kresba" left out when there is no description. A reader refuses a
// higher "verze" than its own; a new version may add keys, which older readers then ignore.
namespace DrillBundle {

inline const QString FormatName = QStringLiteral("kalimor-cviceni");
inline constexpr int Version = 1;
inline const QString Suffix = QStringLiteral("kalimor-cviceni");

// Each file of a drill is far below its limit; a larger one is something else under the name.
inline constexpr qsizetype MaxDrawingSize = 1024 * 1024;
inline constexpr qsizetype MaxTextSize = 128 * 1024;
inline constexpr qsizetype MaxDescriptionSize = 512 * 1024;
// The most one drill takes in the file: its files in base64 (4 bytes for 3) and the framing.
inline constexpr qsizetype MaxEncodedDrill =
    (MaxDrawingSize + MaxTextSize + MaxDescriptionSize) / 3 * 4 + 1024;
// A pack holds at most this many drills, and its file is never larger than they make.
inline constexpr qsizetype MaxDrills = 500;
inline constexpr qsizetype MaxFileSize = 64 * 1024 * 1024;

// What is wrong with the name as a catalogue name, in Czech; empty when nothing.
QString checkName(const QString &name);

// What is wrong with a drill that would come into the catalogue, in Czech; empty when nothing:
// a name that is a catalogue file name, never a path; a drawing that decodes to its end and is
// 240 x 450; a text that has the drill's name on its first line; a description the editor reads.
QString check(const BundledDrill &drill);

// A drill as the JSON object the file and the plan files hold, and back. fromJson checks the
// object's form and sizes only; check() the drill itself. where names the object in messages.
QJsonObject toJson(const BundledDrill &drill);
Result<BundledDrill> fromJson(const QJsonObject &object, const QString &where);

// The file of the drills.
QByteArray write(const QList<BundledDrill> &drills);
// The drills of a file, each one checked: any fault refuses the whole file.
Result<QList<BundledDrill>> read(const QByteArray &bytes);

} // namespace DrillBundle
