// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The drills the program ships, as the coach's folder received them. Saving one keeps it as it
// came: the coach's version goes under a name of its own unless the coach chooses to replace it.
namespace ShippedDrills {

// Whether the drill of that file name in the folder came with the program and is unchanged: the
// folder records its files as added from the shipped data, and each has the bytes it has there.
bool isShipped(const QString &folder, const QString &shippedDir, const QString &fileName);

} // namespace ShippedDrills
