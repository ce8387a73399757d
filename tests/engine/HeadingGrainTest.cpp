#include "HeadingGrain.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "Extended.h"
#include "SameBits.h"

namespace cherepakha {
namespace {

TEST(HeadingGrainTest, GrainIsTheExponentOfTheLowestSetBit) {
  const struct {
    double Value;
    int Grain;
  } rows[] = {
      {90, 1},                         // 45 * 2
      {-90, 1},                        // the sign does not matter
      {60, 2},                         // 15 * 4
      {25, 0},                         // odd
      {0.5, -1},                       // a power of two is its own grain
      {0x1p1023, 1023},                // the largest power of two
      {0x1.fffffffffffffp1023, 971},   // the largest double ends in a 1 at 2^971
      {1 + 0x1p-52, -52},              // the last bit of the mantissa
      {0x1p-1074, -1074},              // the smallest denormal
      {0x1p-1022 + 0x1p-1074, -1074},  // the smallest normal plus one denormal step
      {0x1p-1030, -1030},              // a denormal power of two
      {0.0, kZeroGrain},
      {-0.0, kZeroGrain},
      {std::numeric_limits<double>::infinity(), kNoGrain},
      {-std::numeric_limits<double>::infinity(), kNoGrain},
      {std::numeric_limits<double>::quiet_NaN(), kNoGrain},
  };
  for (const auto& row : rows) EXPECT_EQ(GrainExponent(row.Value), row.Grain) << row.Value;
}

// The heading a turn stores: the extended difference rounded to double.
double ExtendedTurn(double heading, double angle) {
  return static_cast<double>(Extended(heading) - angle);
}

#if CHEREPAKHA_X87
TEST(HeadingGrainTest, ATurnThatRoundsTwiceIsNotExact) {
  // 1 - (2^-54 + 2^-106) lies a hair below the midpoint of two doubles; the
  // extended difference rounds onto the midpoint and the store then rounds
  // to even, up to 1, where one rounding in double goes down. Either number
  // may be the heading.
  const double fine = 0x1p-54 + 0x1p-106;
  ASSERT_FALSE(SameBits(1 - fine, ExtendedTurn(1, fine)));
  EXPECT_FALSE(TurnsExact(fine, GrainExponent(1.0), 1)) << "the difference needs 107 bits";
  ASSERT_FALSE(SameBits(-fine + 1, ExtendedTurn(-fine, -1)));
  EXPECT_FALSE(TurnsExact(-1, GrainExponent(-fine), fine)) << "the heading is finer than the angle";
}
#endif

TEST(HeadingGrainTest, ExactTurnsGiveTheExtendedHeadingBitForBit) {
  // Headings and angles of random grains and sizes, shaped so that many
  // differences need more than 64 bits. Wherever TurnsExact says yes, the
  // double difference must be the extended one; the pairs where the two
  // differ must all be ones it refused, and the draw must meet some.
  std::mt19937_64 random(20261216);
  std::uniform_int_distribution<int> exponent(-70, 70);
  int exact = 0;
  int differing = 0;
  for (int i = 0; i < 200000; ++i) {
    const double angle = std::ldexp(static_cast<double>(random() >> 11) + 1, exponent(random));
    const double heading = std::ldexp(static_cast<double>(random() >> 11), exponent(random));
    const double reach = std::fabs(heading);
    const double turned = ExtendedTurn(heading, angle);
    if (!SameBits(heading - angle, turned)) ++differing;
    if (TurnsExact(angle, GrainExponent(heading), reach)) {
      ++exact;
      ASSERT_TRUE(SameBits(heading - angle, turned)) << heading << " - " << angle;
      ASSERT_TRUE(SameBits(heading + angle, ExtendedTurn(heading, -angle)))
          << heading << " + " << angle;
    }
  }
  EXPECT_GT(exact, 1000);
#if CHEREPAKHA_X87
  EXPECT_GT(differing, 10);
#endif
}

TEST(HeadingGrainTest, ReachBeyondTheExtendedMantissaIsNotExact) {
  const struct {
    const char* What;
    double Angle;
    int HeadingGrain;
    double Reach;
    bool Exact;
  } rows[] = {
      {"90 degrees from whole headings", 90, 1, 1e6, true},
      {"a zero angle from any heading", 0, kNoGrain, 1e300, true},
      {"a negative zero angle", -0.0, -1074, 1, true},
      {"at 2^62 grains", 90, 1, 0x1p63, true},
      {"just beyond 2^62 grains", 90, 1, 0x1.0000000000001p63, false},
      {"an angle finer than the headings' grain", 90, 0, 1, false},
      {"a heading that is a NaN or infinite", 90, kNoGrain, 1, false},
      {"an infinite angle", std::numeric_limits<double>::infinity(), 1, 1, false},
      {"the smallest denormal angle", 0x1p-1074, -1074, 0x1p-1012, true},
      {"the smallest denormal angle, headings too large", 0x1p-1074, -1074, 0x1p-1011, false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(TurnsExact(row.Angle, row.HeadingGrain, row.Reach), row.Exact) << row.What;
  }
}

}  // namespace
}  // namespace cherepakha
