// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The string-to-integer conversion of number boxes. Skips leading spaces, takes an optional
// plus or minus sign, then either decimal digits whose value lies in the signed 32-bit range,
// or hexadecimal digits after $, x, X, 0x or 0X whose value fits in 32 bits and is taken as a
// two's-complement pattern. Any other text raises EConvertError
// "'%s' is not a valid integer value" with the whole text in place of %s.
int StrToInt(const QString &text);
