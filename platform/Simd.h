// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>

// Loops that the compiler vectorises, built a second time for AVX2 and taken where the
// processor has it. Both builds are the same source, integer arithmetic only, so both give the
// same values to the bit. (A loop written in AVX2's own instructions instead has a test that
// holds it to the plain one's values.) The choice is made by a test of the processor rather
// than by the compiler's own clones, whose resolver runs before a sanitizer's runtime is ready;
// not on Windows, where GCC does not align the stack for AVX's registers.
//
//   KALIMOR_SIMD_INLINE void loops(...) { ... }
//   #if KALIMOR_AVX2
//   KALIMOR_TARGET_AVX2 void loopsAvx2(...) { loops(...); }
//   #endif
//   void run(...) { if (Simd::avx2()) loopsAvx2(...); else loops(...); }

#if defined(__linux__) && defined(__x86_64__) && defined(__GNUC__)
#define KALIMOR_AVX2 1
#define KALIMOR_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define KALIMOR_AVX2 0
#endif

#if defined(__GNUC__)
#define KALIMOR_SIMD_INLINE inline __attribute__((always_inline))
#else
#define KALIMOR_SIMD_INLINE inline
#endif

namespace Simd {

// Whether the AVX2 builds may be taken: the processor has it, they were built, and the
// environment does not ask for the others (KALIMOR_NO_AVX2, which the tests set to try them).
inline bool avx2()
{
#if KALIMOR_AVX2
    static const bool has = __builtin_cpu_supports("avx2") && !std::getenv("KALIMOR_NO_AVX2");
    return has;
#else
    return false;
#endif
}

} // namespace Simd
