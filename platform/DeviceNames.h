// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

// Windows takes a file name such as "con", "nul.txt" or "COM1.jpg" in any folder for one of its
// devices (the console, the null device, a serial port): opening cviceni\con.jpg opens the
// console. Such a name never names a regular file there.
namespace DeviceNames {

// Whether Windows reads the file name (without folder) as a device: its part before the first
// dot, without trailing spaces, is a device's name, whatever the case of its letters.
bool isWindowsDevice(QStringView fileName);

} // namespace DeviceNames
