// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ShippedDrills.h"

#include "editor/DrillSaver.h"
#include "platform/CoachFolder.h"
#include "platform/Errors.h"
#include "platform/Files.h"

#include <QDir>

namespace {

// A drill's files are small; anything bigger is not what was shipped.
constexpr qint64 MaxFileSize = 8 * 1024 * 1024;

// Holds the two files against each other in full. A read that ends in EPlatformError counts as a
// difference, so isShipped then answers false instead of passing the error on.
bool sameBytes(const QString &a, const QString &b)
{
    try {
        return Files::readAll(a, MaxFileSize) == Files::readAll(b, MaxFileSize);
    } catch (const EPlatformError &) {
        return false;
    }
}

} // namespace

namespace ShippedDrills {

bool isShipped(const QString &folder, const QString &shippedDir, const QString &fileName)
{
    // Without the folder comparison, an editor working in the shipped data itself would compare
    // each file with itself.
    if (shippedDir.isEmpty() || fileName.isEmpty() || QDir(folder) == QDir(shippedDir))
        return false;
    const QSet<QString> added = CoachFolder::addedFiles(folder);
    // One file that is unrecorded or differs settles it for the whole drill.
    for (const QString &file : DrillSaver::files(fileName)) {
        if (!added.contains(file) ||
            !sameBytes(QDir(folder).filePath(file), QDir(shippedDir).filePath(file)))
            return false;
    }
    return true;
}

} // namespace ShippedDrills
