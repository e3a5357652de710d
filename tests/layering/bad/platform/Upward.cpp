// SPDX-License-Identifier: GPL-3.0-or-later
// A platform source that reaches up into the sheet layer: the layering check must reject it.
#include "platform/Canvas.h"
#include "sheet/MyUtils.h"
