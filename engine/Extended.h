#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "ReportedError.h"

namespace cherepakha {

// The turtle's arithmetic is done in the x87 80-bit format, which GCC and Clang
// call long double on x86. Elsewhere long double is another format and results
// may differ in the last bits.
using Extended = long double;

#if defined(__x86_64__) || defined(__i386__)
#define CHEREPAKHA_X87 1
static_assert(std::numeric_limits<Extended>::digits == 64, "long double must be x87 extended");
#else
#define CHEREPAKHA_X87 0
#endif

// The extended constant nearest to pi; it lies a hair above pi, so cos(pi/2)
// comes out as a tiny negative number.
inline constexpr Extended kPi = 3.1415926535897932385L;

inline constexpr Extended kTwoTo63 = 0x1p63L;

// Cosine and sine as the processor computes them. FCOS and FSIN reduce the
// argument with their own 66-bit pi, which the C library does not, so results
// differ from cosl at large headings. At |r| >= 2^63 the instructions refuse
// to work and the turtle treats the result as 0.
inline Extended Cos(Extended r) {
  if (!(std::fabs(r) < kTwoTo63)) return 0;
#if CHEREPAKHA_X87
  asm("fcos" : "+t"(r));
  return r;
#else
  return std::cos(r);
#endif
}

inline Extended Sin(Extended r) {
  if (!(std::fabs(r) < kTwoTo63)) return 0;
#if CHEREPAKHA_X87
  asm("fsin" : "+t"(r));
  return r;
#else
  return std::sin(r);
#endif
}

// Stores an extended value into a double, rounding to nearest. Throws
// FloatError(Overflow) when the rounded value is beyond the double range, as
// the x87 does with its overflow exception unmasked; tiny values become
// denormal or zero silently.
inline double StoreDouble(Extended v) {
  const double stored = static_cast<double>(v);
  if (std::isinf(stored)) [[unlikely]] {
    throw FloatError(FloatFault::Overflow);
  }
  return stored;
}

// Rounds to the nearest 64-bit integer, ties to even (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Throws FloatError(Invalid) when the result would not fit.
inline int64_t RoundToInt64(Extended v) {
#if CHEREPAKHA_X87
  // FISTP rounds by the control word's mode, to nearest even unless someone
  // changed it, exactly as llrint does, without the call and the 80-bit
  // round trip through memory. A NaN or a result outside the range is stored
  // as the "integer indefinite" INT64_MIN, which only -2^63 itself rounds to
  // honestly. That also catches 2^63 - 0.5, which lies below 2^63 yet rounds
  // up to it.
  int64_t rounded;
  asm("fistpll %0" : "=m"(rounded) : "t"(v) : "st");
  if (rounded == INT64_MIN && v != -kTwoTo63) [[unlikely]] {
    throw FloatError(FloatFault::Invalid);
  }
  return rounded;
#else
  // Rounded first and tested after, so that a value just below 2^63 that
  // rounds up to it fails too.
  const Extended rounded = std::nearbyint(v);
  if (!(rounded >= -kTwoTo63 && rounded < kTwoTo63)) [[unlikely]] {
    throw FloatError(FloatFault::Invalid);
  }
  return static_cast<int64_t>(rounded);
#endif
}

}  // namespace cherepakha
