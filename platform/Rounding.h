#pragma once

#include <QtGlobal>
#include <limits>

// Every conversion of a real value to an integer in the program's layout goes through these,
// so that a value rounds the same way in every drawing part. The quotients and products are
// computed in 80-bit extended precision, as the layout was designed with.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the layout's rounding needs long double to be the 80-bit extended type");

// To the nearest integer, an exact half to the even neighbour.
qint64 roundHalfEven(long double value);

// The page units of a surface: u = W / 190 (margins, pen widths, gaps), v = H / 265 (vertical
// gaps and font heights), each rounded as above.
int pageUnitU(int width);
int pageUnitV(int height);

// The height of a saved picture of the given width: W x 1.414 (A-series proportions).
qint64 pictureHeight(qint64 width);
