// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

// Where the exercise catalogue lives in the working directory, and the size of its drawings.
namespace Catalogue {

// The drawings, "*.jpg", and the blank one that an empty slot shows.
inline const QString DrawingsFolder = QStringLiteral("cviceni");
inline const QString EmptyDrawingName = QStringLiteral("empty");
inline const QString EmptyDrawing =
    DrawingsFolder + u'/' + EmptyDrawingName + QStringLiteral(".jpg");
// One text file per drawing, of the same name with ".txt": the name, then the description.
inline const QString TextsFolder = QStringLiteral("text");
// The drills' editable descriptions (".drill"), from which the drawings and texts are made.
inline const QString DescriptionsFolder = QStringLiteral("kresby");

// A drawing is this size; a larger one is cropped to its top-left part of this size.
inline constexpr QSize DrawingSize(240, 450);
// The drawings' height over their width: a picture cell q wide is q x this high.
inline constexpr long double DrawingRatio = 1.875L;
static_assert(DrawingRatio * DrawingSize.width() == DrawingSize.height());

} // namespace Catalogue
