// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Rounding.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// An unsigned 128-bit number in two halves, with just what the picture height needs; written
// out rather than taken from __int128, which 32-bit targets lack.
struct U128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

U128 multiply(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t mask = 0xffffffffu;
    const std::uint64_t aLow = a & mask, aHigh = a >> 32;
    const std::uint64_t bLow = b & mask, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highHigh = aHigh * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (highLow & mask) + (lowHigh & mask);
    return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & mask)};
}

int bitLength(const U128 &x)
{
    int bits = 0;
    for (std::uint64_t word = x.high ? x.high : x.low; word; word >>= 1)
        ++bits;
    return x.high ? bits + 64 : bits;
}

// x / 2^shift (0 < shift < 64), and the bits shifted out.
U128 shiftRight(const U128 &x, int shift, std::uint64_t &rest)
{
    rest = x.low & ((std::uint64_t(1) << shift) - 1);
    return {x.high >> shift, (x.low >> shift) | (x.high << (64 - shift))};
}

// Rounds x to the nearest multiple of 2^shift, an exact half to the even multiple; returns
// x / 2^shift after that rounding.
U128 roundedShift(const U128 &x, int shift)
{
    std::uint64_t rest = 0;
    U128 kept = shiftRight(x, shift, rest);
    const std::uint64_t half = std::uint64_t(1) << (shift - 1);
    if (rest > half || (rest == half && (kept.low & 1))) {
        if (++kept.low == 0)
            ++kept.high;
    }
    return kept;
}

// 1.414 as the 80-bit extended type holds it: M / 2^63 with M = round(1.414 x 2^63), a 64-bit
// mantissa, rounded up from ...992.512.
constexpr std::uint64_t Mantissa1414 = 0xb4fdf3b645a1cac1u;
constexpr int MantissaBits = 64;
constexpr int FractionBits = 63;

// |width| x 1.414 as the extended type computes it, then rounded to an integer, halves to even.
std::uint64_t extendedHeight(std::uint64_t width)
{
    U128 product = multiply(width, Mantissa1414);
    // The extended product keeps 64 significant bits; the value is product / 2^63 throughout.
    int scale = 0;
    const int excess = bitLength(product) - MantissaBits;
    if (excess > 0) {
        product = roundedShift(product, excess);
        scale = excess;
    }
    // Now value = product x 2^scale / 2^63 with product >= 2^63: from scale 63 on the value is
    // at least 2^63, beyond any result (only widths near 2^63 get there).
    if (scale >= FractionBits)
        return UINT64_MAX;
    const U128 integer = roundedShift(product, FractionBits - scale);
    return integer.high ? UINT64_MAX : integer.low;
}

} // namespace

long long roundHalfEven(long double value)
{
    // llrintl rounds in the current rounding mode, which the program never changes from the
    // default round-to-nearest-even.
    return std::llrint(value);
}

long long roundedQuotient(long long numerator, long long denominator)
{
    long long quotient = numerator / denominator;
    long long remainder = numerator % denominator;
    if (remainder < 0) {
        --quotient;
        remainder += denominator;
    }
    // Now numerator = quotient x denominator + remainder, 0 <= remainder < denominator.
    const long long twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && (quotient & 1)))
        ++quotient;
    return quotient;
}

int pageUnitU(int width)
{
    return int(roundedQuotient(width, 190));
}

int pageUnitV(int height)
{
    return int(roundedQuotient(height, 265));
}

long long pictureHeight(long long width)
{
    const bool negative = width < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - std::uint64_t(width) : std::uint64_t(width);
    const std::uint64_t height = extendedHeight(magnitude);
    if (height > std::uint64_t(LLONG_MAX))
        return negative ? LLONG_MIN : LLONG_MAX;
    return negative ? -(long long)(height) : (long long)(height);
}
