// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every conversion of a real value to an integer in the program's layout goes through these,
// so that a value rounds the same way in every drawing part and on every processor. The layout
// was designed with its quotients and products in 80-bit extended precision; the page units and
// the picture height below reproduce those results in exact integer arithmetic, so they need no
// extended type. This unit uses no Qt, so that it builds and runs alone on any architecture.

// To the nearest integer, an exact half to the even neighbour. The layout's other roundings (an
// integer's quarter, three fifths, fifteen eighths) are exact or far from a half in any long
// double at least as wide as double, so they come out the same everywhere.
long long roundHalfEven(long double value);

// numerator / denominator (0 < denominator < 2^62) to the nearest integer, an exact half to the
// even neighbour, computed exactly.
long long roundedQuotient(long long numerator, long long denominator);

// The page units of a surface: u = W / 190 (margins, pen widths, gaps), v = H / 265 (vertical
// gaps and font heights), each rounded as above.
int pageUnitU(int width);
int pageUnitV(int height);

// The height of a saved picture of the given width: W x 1.414 (A-series proportions), the
// product taken as the extended type gives it (1.414 as its nearest 64-bit-mantissa value, the
// product rounded to 64 significant bits) and then rounded as above. Results beyond the range of
// long long saturate.
long long pictureHeight(long long width);
