// SPDX-License-Identifier: GPL-3.0-or-later
// A sheet source that includes only downwards: the layering check must accept it.
#include "page/Canvas.h"
#include "sheet/MyUtils.h"
