#pragma once

// Where a turtle position lands on the surface: the one mapping from
// positions to pixels, which the turtle draws by and the step fit checks.

#include <cmath>
#include <cstdint>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "Extended.h"
#include "PixelPoint.h"
#include "Surface.h"

namespace cherepakha {

// The column (or row) of position (0, 0) on a surface `side` pixels wide (or
// high): side div 2, so 200 of 0 to 399, and 2 of 0 to 4.
constexpr int64_t OriginPixelOf(int64_t side) {
  return side / 2;
}

// The column and row of position (0, 0), where the turtle starts: the
// surface's centre.
inline constexpr int64_t kOriginPixel = OriginPixelOf(kSurfaceSize);

// kOriginPixel in extended precision, as the mapping adds it.
inline constexpr Extended kPixelOrigin = kOriginPixel;

// The unrounded pixel coordinates that round onto the surface, on either
// axis, run from kSurfaceLow to kSurfaceHigh; at the ends themselves
// rounding to even decides (-0.5 rounds onto column 0, 399.5 off to 400).
inline constexpr Extended kSurfaceLow = -0.5L;
inline constexpr Extended kSurfaceHigh = kSurfaceSize - 0.5L;

// The pixel of position (x, y) on a surface whose position (0, 0) is the
// pixel `origin`, into `pixel`: origin.X + x and origin.Y - y (positions grow
// upwards, rows downwards), each summed in extended precision and rounded
// once, to nearest with ties to even, so from the origin (200, 200),
// (0.5, -1.2) lands on column 200, row 201 and (1.5, 0) on column 202. False,
// leaving `pixel` alone, when the position lies outside the 64-bit range.
// The row is rounded first; both fail the same way, so the order only
// matters to someone stepping through in a debugger.
inline bool TryPixelFrom(PixelPoint origin, double x, double y, PixelPoint& pixel) {
  int64_t row;
  int64_t column;
  if (!TryRoundToInt64(Extended(origin.Y) - y, row) ||
      !TryRoundToInt64(Extended(origin.X) + x, column)) {
    return false;
  }
  pixel = {column, row};
  return true;
}

// TryPixelFrom on the drawing surface, whose origin is its centre: the
// mapping the turtle draws by. The origin is a constant, which the compiler
// folds into the sums.
inline bool TryPixelOf(double x, double y, PixelPoint& pixel) {
  return TryPixelFrom({kOriginPixel, kOriginPixel}, x, y, pixel);
}

// A double known to round within the 64-bit range, rounded to nearest with
// ties to even: on x86-64 the SSE conversion, which rounds by the MXCSR's
// mode, to nearest even unless someone changed it.
inline int64_t RoundedToWhole(double v) {
#if defined(__x86_64__)
  return _mm_cvtsd_si64(_mm_set_sd(v));
#else
  return static_cast<int64_t>(std::nearbyint(v));
#endif
}

// TryPixelOf for a position known to round within the 64-bit range: the same
// pixel without the tests.
//
// Added to the even origin, a position that lands within reach of it sums
// exactly in extended precision, and one too small to sum exactly lies
// within 1/8 of it; so the double alone is rounded, to nearest with ties to
// even, and the origin added after: the same pixel, from one instruction
// per axis instead of a trip through memory.
static_assert(kOriginPixel % 2 == 0, "the origin must be even for rounding to commute with it");
inline PixelPoint PixelInRange(double x, double y) {
  return {kOriginPixel + RoundedToWhole(x), kOriginPixel - RoundedToWhole(y)};
}

}  // namespace cherepakha
