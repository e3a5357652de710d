// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The decoded drawings of the plan's picture cells, kept between saves: a drawing is decoded
// again only when its file has changed (another path, size or modification time). Only
// successful decodes are kept, so a drawing that cannot be read fails again, with the same
// error, every time it is asked for.
namespace DrawingCache {

using Decoder = QImage (*)(const QString &path);

// The drawing at the path as the decoder gives it, from the cache while the file is unchanged.
// Throws what the decoder throws.
QImage drawing(const QString &path, Decoder decode);

// Decodes those of the drawings that are not in the cache yet, on several threads when there is
// more than one: what fails is left for drawing() to fail on.
void prepare(const QStringList &paths, Decoder decode);

// Forgets every drawing.
void clear();

} // namespace DrawingCache
