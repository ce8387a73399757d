#pragma once

// The turtle's extended arithmetic: the x87 format, the processor's own sine
// and cosine, and the stores and roundings that fail where the x87 raises
// its exceptions.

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

// Whether the processor refuses to take r's sine and cosine: at |r| >= 2^63
// (and for a NaN) its instructions leave r unreduced, and the turtle treats
// both results as 0.
inline bool BeyondTrigReach(Extended r) {
  return !(std::fabs(r) < kTwoTo63);
}

// Cosine and sine as the processor computes them. FCOS and FSIN reduce the
// argument with their own 66-bit pi, which the C library does not, so results
// differ from cosl at large headings.
inline Extended Cos(Extended r) {
  if (BeyondTrigReach(r)) return 0;
#if CHEREPAKHA_X87
  asm("fcos" : "+t"(r));
  return r;
#else
  return std::cos(r);
#endif
}

inline Extended Sin(Extended r) {
  if (BeyondTrigReach(r)) return 0;
#if CHEREPAKHA_X87
  asm("fsin" : "+t"(r));
  return r;
#else
  return std::sin(r);
#endif
}

// Cosine and sine of one argument together, as Cos and Sin give them apart.
// FSINCOS reduces the argument once where FSIN and FCOS reduce it once each,
// and costs under half of the two where we measured it. It gives the same
// bits as the two apart; a test holds every machine that builds the program
// to that, over the arguments that are hardest to reduce.
inline void CosSin(Extended r, Extended& cos, Extended& sin) {
  if (BeyondTrigReach(r)) {
    cos = 0;
    sin = 0;
    return;
  }
#if CHEREPAKHA_X87
  asm("fsincos" : "=t"(cos), "=u"(sin) : "0"(r));
#else
  cos = std::cos(r);
  sin = std::sin(r);
#endif
}

// Stores an extended value into `stored` as a double, rounding to nearest.
// Returns false, leaving `stored` alone, when the rounded value is beyond the
// double range, where the x87 raises its overflow exception; tiny values
// become denormal or zero silently.
inline bool TryStoreDouble(Extended v, double& stored) {
  const double rounded = static_cast<double>(v);
  if (std::isinf(rounded)) [[unlikely]] {
    return false;
  }
  stored = rounded;
  return true;
}

// TryStoreDouble's result; throws FloatError(Overflow) where it fails.
inline double StoreDouble(Extended v) {
  double stored;
  if (!TryStoreDouble(v, stored)) throw FloatError(FloatFault::Overflow);
  return stored;
}

#if CHEREPAKHA_X87
// Whether v is -2^63. Kept out of line: inlined, the compiler makes the
// comparison on every rounding to spare a branch.
[[gnu::noinline, gnu::cold]] inline bool IsMinusTwoTo63(Extended v) {
  return v == -kTwoTo63;
}
#endif

// Rounds to the nearest 64-bit integer, ties to even (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2), into `rounded`. Returns false, leaving `rounded` alone, when
// the result would not fit, where the x87 raises its invalid-operation
// exception.
inline bool TryRoundToInt64(Extended v, int64_t& rounded) {
#if CHEREPAKHA_X87
  // FISTP rounds by the control word's mode, to nearest even unless someone
  // changed it, exactly as llrint does, without the call and the 80-bit
  // round trip through memory. A NaN or a result outside the range is stored
  // as the "integer indefinite" INT64_MIN, which only -2^63 itself rounds to
  // honestly. That also catches 2^63 - 0.5, which lies below 2^63 yet rounds
  // up to it.
  int64_t result;
  asm("fistpll %0" : "=m"(result) : "t"(v) : "st");
  if (result == INT64_MIN) [[unlikely]] {
    if (!IsMinusTwoTo63(v)) return false;
  }
  rounded = result;
  return true;
#else
  // Rounded first and tested after, so that a value just below 2^63 that
  // rounds up to it fails too.
  const Extended result = std::nearbyint(v);
  if (!(result >= -kTwoTo63 && result < kTwoTo63)) [[unlikely]] {
    return false;
  }
  rounded = static_cast<int64_t>(result);
  return true;
#endif
}

// TryRoundToInt64 for a value known to round within the 64-bit range, as
// when |v| < 2^62: the same rounding without the test.
inline int64_t RoundInRange(Extended v) {
#if CHEREPAKHA_X87
  int64_t result;
  asm("fistpll %0" : "=m"(result) : "t"(v) : "st");
  return result;
#else
  return static_cast<int64_t>(std::nearbyint(v));
#endif
}

// TryRoundToInt64's result; throws FloatError(Invalid) where it fails.
inline int64_t RoundToInt64(Extended v) {
  int64_t rounded;
  if (!TryRoundToInt64(v, rounded)) throw FloatError(FloatFault::Invalid);
  return rounded;
}

}  // namespace cherepakha
