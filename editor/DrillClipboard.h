// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/Drill.h"

#include <optional>

// Items of a drill on the system clipboard, as the text of a .drill file: they paste into
// another drill or another editor, and a text editor shows what they are.
namespace DrillClipboard {

// Puts the drill's items on the clipboard.
void copy(const Drill &items);
// The drill on the clipboard; none when it holds no .drill text.
std::optional<Drill> pasted();

} // namespace DrillClipboard
