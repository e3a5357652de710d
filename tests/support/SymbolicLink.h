// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Symbolic links for the tests of files reached through one. QFile::link makes a shortcut on
// Windows (a .lnk file's contents under the name given), a file of its own for everything but
// Explorer: there a symbolic link is made instead.
namespace SymbolicLink {

// Makes link point to target (a file, a folder, or nothing); whether a link is there now.
bool make(const QString &target, const QString &link);

// Whether this system makes symbolic links at all: Windows does for an administrator or in its
// developer mode; Wine 8 says it does and makes none.
bool canMake();
inline const char *skipReason()
{
    return "this system makes no symbolic links (Wine 8 makes none, Windows only for an "
           "administrator or in developer mode)";
}

} // namespace SymbolicLink
