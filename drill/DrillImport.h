// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillBundle.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

// A catalogue's drills as they travel: taken from a catalogue folder as their files' bytes, and
// added to one. A catalogue folder is the working directory of the programs, holding cviceni/,
// text/ and kresby/. Nothing of the catalogue is ever replaced: a drill comes in under a name
// that no drill there has.
namespace DrillImport {

// The three files of the drill NAME, relative to its catalogue folder.
QStringList files(const QString &name);

// The drill whose drawing is at the path (a catalogue's cviceni/NAME.jpg, in any case of its
// letters), with its text and description from the same catalogue where it has them. Refused
// when the drawing or a file beside it cannot be read.
Result<BundledDrill> fromDrawing(const QString &drawingPath);

// Whether the catalogue has a drill of this name with this very drawing.
bool hasSame(const QString &folder, const BundledDrill &drill);

// The drill's name when the catalogue has no file of that name, else the first of "NAME-2",
// "NAME-3" and so on that is free; letters' case does not tell names apart.
QString freeName(const QString &folder, const QString &name);

// Writes the drill's files into the catalogue under freeName(), as one change: after a failure
// or a kill the catalogue has all of them or none. The name it took, or why it could not be
// added, in Czech. The drill must pass DrillBundle::check().
Result<QString> add(const QString &folder, const BundledDrill &drill);

} // namespace DrillImport
