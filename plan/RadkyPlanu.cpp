// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/RadkyPlanu.h"

#include "catalogue/CviceniSNakresem.h"
#include "sheet/Cviceni.h"

// Follows whichever member pointer the row holds; a row not created or already destroyed gives
// null.
TCviceni *TRadekPlanu::radek(const TTrenink &plan) const
{
    return std::visit([&plan](auto field) -> TCviceni * { return plan.*field; }, pole);
}
