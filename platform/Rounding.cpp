#include "platform/Rounding.h"

#include <cmath>

qint64 roundHalfEven(long double value)
{
    // llrintl rounds in the current rounding mode, which the program never changes from the
    // default round-to-nearest-even.
    return std::llrint(value);
}

int pageUnitU(int width)
{
    return int(roundHalfEven(width / 190.0L));
}

int pageUnitV(int height)
{
    return int(roundHalfEven(height / 265.0L));
}

qint64 pictureHeight(qint64 width)
{
    return roundHalfEven(width * 1.414L);
}
