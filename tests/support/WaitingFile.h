// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A file that a plain open would wait on for ever: a FIFO, or on Windows a file under a device's
// name (con), which opens the console. The readers must refuse it at once.
namespace WaitingFile {

// Makes one in the folder and returns its path: folder/stem.suffix as a FIFO, or on Windows
// folder/con.suffix as a regular file that only a path Windows does not parse reaches, so that
// it is listed like any file. Empty when it cannot be made.
QString make(const QString &folder, const QString &stem, const QString &suffix);

} // namespace WaitingFile
