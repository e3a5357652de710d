// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The windows name the faces they were laid out for, Windows' own. Where such a face is missing,
// Qt tries its stand-ins (QFont::substitutes) only after it has asked the system's font
// configuration for the missing family itself: a sorted search of every installed face, some
// milliseconds of each start-up. A window asks for the installed stand-in at once instead, and
// shows the same face.
namespace FontFamilies {

// The family where it is installed, else the first installed of its stand-ins (the face Qt
// shows for it), else the family as it is. Both ask the font database, and so wait for the font
// configuration first (FontPreload).
QString installed(const QString &family);

// Every font that the widget or one of its children names a family in, as a form's fonts do,
// names the installed family instead. Size, weight and the rest stay as they were.
void useInstalled(QWidget *root);

} // namespace FontFamilies
