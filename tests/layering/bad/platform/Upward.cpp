// SPDX-License-Identifier: GPL-3.0-or-later
// A platform source that reaches up into the page and sheet layers: the layering check must
// reject both.
#include "page/Canvas.h"
#include "sheet/MyUtils.h"
