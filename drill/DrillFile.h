// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"
#include "drill/DrillError.h"

#include <QByteArray>
#include <QString>

// The description file of a drill, UTF-8 text (see tools/README.md). What the writer makes, the
// reader reads back to the same drill.
namespace DrillFile {

// Reads a file; the drill's fileName is the file's name without its extension. Throws
// DrillError naming the line and what is wrong.
Drill read(const QString &path);
// Reads the contents of a file; path only names it in errors.
Drill parse(const QByteArray &bytes, const QString &path, const QString &fileName);

// The description of the drill. Its text lines are written as they stand: an empty or
// multi-line paragraph, or a control character, makes a file the reader refuses.
QByteArray write(const Drill &drill);

// The file name's extension, with its dot.
inline constexpr char Extension[] = ".drill";

} // namespace DrillFile
