#pragma once

// The grain of a heading: the largest power of two of which it is a whole
// multiple. A turn subtracts the angle in extended precision and stores the
// heading as a double, rounding twice; when the heading and the angle share
// a grain and the difference stays below 2^64 grains, the first rounding has
// nothing to round, and one subtraction in double, which the processor does
// in a register, gives the same bits as the extended subtraction and the
// store through memory.

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>

namespace cherepakha {

// Zero is a whole multiple of every power of two.
inline constexpr int kZeroGrain = INT_MAX;
// What an infinity or a NaN gets: no finite grain divides it.
inline constexpr int kNoGrain = INT_MIN;

// The exponent of the lowest set bit of v: 1 for 90 (45 * 2), 2 for 60,
// 0 for 25, -1 for 0.5, -1074 for the smallest denormal; kZeroGrain for
// either zero, kNoGrain for an infinity or a NaN.
inline int GrainExponent(double v) {
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (biased == 0x7ff) return kNoGrain;
  if (biased == 0) return mantissa == 0 ? kZeroGrain : -1074 + std::countr_zero(mantissa);
  mantissa |= uint64_t{1} << 52;
  return biased - 1075 + std::countr_zero(mantissa);
}

// Whether every turn by +-angle gives in double arithmetic the heading that
// the extended subtraction and the store give, from headings that are whole
// multiples of 2^headingGrain, none larger in size than `reach`. When the
// headings' grain is at least the angle's, the exact difference of a
// heading and the angle is a whole multiple of the angle's grain, and so is
// its rounding to double, so the headings keep that grain from turn to
// turn; below 2^62 grains (a margin of four under the 2^64 that the
// extended format holds) no difference needs rounding to 64 bits. A zero
// angle turns exactly from any finite heading.
inline bool TurnsExact(double angle, int headingGrain, double reach) {
  if (angle == 0) return true;
  const int grain = GrainExponent(angle);
  return grain != kNoGrain && headingGrain >= grain && reach <= std::ldexp(1.0, grain + 62);
}

// Whether every heading a section of a compiled piece reaches
// (CompiledPiece.h), base - n * angle for |n| up to `turns` net right
// turns, is a double that the turns reach
// exactly, one subtraction at a time, and that base - n * angle gives in
// one: all are whole multiples of the grain g of the base and the angle, so
// below 2^(g + 53) in size none needs rounding. The bound is tested at half
// of that, which covers the roundings of the test's own sum. A base of -0
// is refused: a turn and its inverse bring it back as +0, which the count
// cannot tell from no turn at all; so is a zero angle, whose turns flip the
// sign of a zero heading.
inline bool SectionExact(double base, double angle, uint32_t turns) {
  if (angle == 0 || (base == 0 && std::signbit(base))) return false;
  const int grain = std::min(GrainExponent(base), GrainExponent(angle));
  if (grain == kNoGrain) return false;
  return std::fabs(base) + static_cast<double>(turns) * std::fabs(angle) <=
         std::ldexp(1.0, grain + 52);
}

}  // namespace cherepakha
