// SPDX-License-Identifier: GPL-3.0-or-later
// The layout's rounding on its own, without Qt, so that it also builds with a cross compiler and
// runs under an emulator: it shows that the page units and the picture heights come out the same
// on every architecture. Where the 80-bit extended type exists, every result is compared with the
// extended computation the layout was designed with; everywhere, the whole range of results must
// give the digest recorded on such a machine.
#include "platform/Rounding.h"

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>

namespace {

constexpr bool HasExtended = std::numeric_limits<long double>::digits == 64;

// The widest saved picture (its height 65499 is the last one a JPEG holds) and a bound beyond the
// largest printable area in device pixels (A0 at 2400 dots per inch is 79370 x 112252).
constexpr int WidestPicture = 46322;
constexpr int LargestPage = 200000;

// FNV-1a over pictureHeight(1 .. WidestPicture) and pageUnitU, pageUnitV (0 .. LargestPage),
// taken on x86-64 where every one of them equals the extended computation.
constexpr std::uint64_t RecordedDigest = UINT64_C(0x51879f7fe2abcfb2);

int failures = 0;

void check(bool ok, const char *what, long long argument, long long got, long long expected)
{
    if (ok)
        return;
    if (++failures <= 20)
        std::printf("FAIL %s(%lld): %lld, expected %lld\n", what, argument, got, expected);
}

void checkEqual(const char *what, long long argument, long long got, long long expected)
{
    check(got == expected, what, argument, got, expected);
}

void knownValues()
{
    struct Height {
        long long width, height;
    };
    for (const Height &row :
         {Height{800, 1131}, Height{1000, 1414}, Height{250, 354}, Height{750, 1060},
          Height{2750, 3889}, Height{0, 0}, Height{-800, -1131}, Height{-2750, -3889},
          Height{WidestPicture, 65499}, Height{WidestPicture + 1, 65501},
          Height{INT_MAX, 3036541877LL}, Height{INT_MIN, -3036541878LL},
          Height{LLONG_MAX, LLONG_MAX}, Height{LLONG_MIN, LLONG_MIN}})
        checkEqual("pictureHeight", row.width, pictureHeight(row.width), row.height);

    struct Units {
        int size, u, v;
    };
    for (const Units &row :
         {Units{0, 0, 0}, Units{95, 0, 0}, Units{285, 2, 1}, Units{475, 2, 2}, Units{800, 4, 3},
          Units{1131, 6, 4}, Units{132, 1, 0}, Units{133, 1, 1}, Units{1325, 7, 5},
          Units{-95, 0, 0}, Units{-285, -2, -1}, Units{INT_MAX, 11302546, 8103712},
          Units{INT_MIN, -11302546, -8103712}}) {
        checkEqual("pageUnitU", row.size, pageUnitU(row.size), row.u);
        checkEqual("pageUnitV", row.size, pageUnitV(row.size), row.v);
    }

    struct Quotient {
        long long numerator, denominator, rounded;
    };
    for (const Quotient &row :
         {Quotient{5, 2, 2}, Quotient{7, 2, 4}, Quotient{-5, 2, -2}, Quotient{-7, 2, -4},
          Quotient{-1, 3, 0}, Quotient{-2, 3, -1}, Quotient{LLONG_MAX, 1, LLONG_MAX},
          Quotient{LLONG_MIN, 1, LLONG_MIN}, Quotient{LLONG_MAX, 2, LLONG_MAX / 2 + 1}})
        checkEqual("roundedQuotient", row.numerator,
                   roundedQuotient(row.numerator, row.denominator), row.rounded);
}

// The extended computations, as the layout was designed with; only called where they exist.
long long extendedHeight(long long width)
{
    return std::llrint(width * 1.414L);
}

long long extendedQuotient(int size, int denominator)
{
    return std::llrint(size / (long double)denominator);
}

void againstExtended()
{
    // The constant itself: 1.414 as the nearest 64-bit mantissa.
    check(std::ldexp((long double)UINT64_C(0xb4fdf3b645a1cac1), -63) == 1.414L,
          "nearest extended 1.414", 0, 0, 0);
    for (long long width = 1; width <= WidestPicture; ++width) {
        checkEqual("pictureHeight", width, pictureHeight(width), extendedHeight(width));
        checkEqual("pictureHeight", -width, pictureHeight(-width), extendedHeight(-width));
    }
    // Beyond the pictures, the whole range of an int in steps, and its top end.
    for (long long width = WidestPicture; width <= INT_MAX; width += 9973) {
        checkEqual("pictureHeight", width, pictureHeight(width), extendedHeight(width));
        checkEqual("pictureHeight", -width, pictureHeight(-width), extendedHeight(-width));
    }
    for (long long width = INT_MAX - 100000; width <= INT_MAX; ++width) {
        checkEqual("pictureHeight", width, pictureHeight(width), extendedHeight(width));
        checkEqual("pictureHeight", -width - 1, pictureHeight(-width - 1),
                   extendedHeight(-width - 1));
    }
    for (int size = -LargestPage; size <= LargestPage; ++size) {
        checkEqual("pageUnitU", size, pageUnitU(size), extendedQuotient(size, 190));
        checkEqual("pageUnitV", size, pageUnitV(size), extendedQuotient(size, 265));
    }
}

// The layout's other roundings take a long double of any precision (double at the least); they
// come out as the exact quotients on every architecture.
void otherRoundings()
{
    for (long long size = -LargestPage; size <= LargestPage; ++size) {
        checkEqual("width / 4", size, roundHalfEven(size / 4.0L), roundedQuotient(size, 4));
        checkEqual("width / 5 x 3", size, roundHalfEven(size / 5.0L * 3),
                   roundedQuotient(3 * size, 5));
        checkEqual("q x 1.875", size, roundHalfEven(size * 1.875L), roundedQuotient(15 * size, 8));
    }
}

std::uint64_t digest()
{
    std::uint64_t hash = UINT64_C(0xcbf29ce484222325);
    const auto add = [&hash](long long value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (std::uint64_t(value) >> (8 * byte)) & 0xff;
            hash *= UINT64_C(0x100000001b3);
        }
    };
    for (long long width = 1; width <= WidestPicture; ++width)
        add(pictureHeight(width));
    for (int size = 0; size <= LargestPage; ++size) {
        add(pageUnitU(size));
        add(pageUnitV(size));
    }
    return hash;
}

} // namespace

int main()
{
    knownValues();
    if (HasExtended)
        againstExtended();
    else
        std::printf("SKIP comparison: no 80-bit extended type (long double has %d digits)\n",
                    std::numeric_limits<long double>::digits);
    otherRoundings();
    const std::uint64_t got = digest();
    if (got != RecordedDigest) {
        ++failures;
        std::printf("FAIL digest %016" PRIx64 ", recorded %016" PRIx64 "\n", got, RecordedDigest);
    }
    std::printf("%s: %d failures%s\n", failures ? "FAIL" : "PASS", failures,
                HasExtended ? ", every result equal to the extended computation" : "");
    return failures ? 1 : 0;
}
