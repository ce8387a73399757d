#include "Extended.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cherepakha {
namespace {

Extended Radians(Extended degrees) {
  return degrees * kPi / 180;
}

TEST(ExtendedTest, PiIsTheExtendedConstantJustAbovePi) {
  EXPECT_EQ(kPi, 0xc.90fdaa22168c235p-2L);
  EXPECT_LT(Cos(Radians(90)), 0) << "cos of the extended pi/2 is a tiny negative number";
  EXPECT_GT(Cos(Radians(90)), -1e-18L);
}

TEST(ExtendedTest, ArgumentsFrom2To63RadiansGiveZero) {
  EXPECT_EQ(Cos(0x1p63L), 0);
  EXPECT_EQ(Sin(-0x1p63L), 0);
  EXPECT_EQ(Cos(1e300L), 0);
  EXPECT_NE(Cos(0x1p63L - 1024), 0) << "just below the limit the processor still answers";
}

#if CHEREPAKHA_X87
TEST(ExtendedTest, UsesTheProcessorsReductionNotTheLibrarys) {
  // FCOS reduces with a 66-bit pi; the C library reduces exactly. At 10^15
  // degrees the two part company around the 8th digit.
  const Extended r = Radians(1e15L);
  const Extended processor = Cos(r);
  const Extended library = std::cos(r);
  EXPECT_GT(std::fabs(processor - library), 1e-10L * std::fabs(library));
  EXPECT_LT(std::fabs(processor - library), 1e-3L);
}
#endif

TEST(ExtendedTest, StoreDoubleRaisesOverflowOnlyBeyondTheDoubleRange) {
  EXPECT_EQ(StoreDouble(1.7976931348623157e308L), 1.7976931348623157e308);
  EXPECT_EQ(StoreDouble(-1e-4000L), 0.0) << "underflow is silent";
  try {
    StoreDouble(2e308L);
    FAIL() << "no overflow";
  } catch (const FloatError& error) {
    EXPECT_EQ(error.Fault(), FloatFault::Overflow);
    EXPECT_STREQ(error.what(), "Floating point overflow");
  }
  EXPECT_THROW(StoreDouble(-2e308L), FloatError);
}

TEST(ExtendedTest, RoundToInt64TiesToEvenAndRaisesOutsideTheRange) {
  const struct {
    Extended Value;
    int64_t Expected;
  } rows[] = {{2.5L, 2}, {3.5L, 4},     {-2.5L, -2},           {-3.5L, -4},
              {0.5L, 0}, {202.5L, 202}, {-0x1p63L, INT64_MIN}, {0x1p63L - 1, INT64_MAX}};
  for (const auto& row : rows) EXPECT_EQ(RoundToInt64(row.Value), row.Expected) << row.Value;
  // 2^63 - 0.5 lies below 2^63 but rounds (to even) up to it.
  for (const Extended outside : {0x1p63L, 0x1p63L - 0.5L, -0x1p63L - 1, 1e308L}) {
    try {
      RoundToInt64(outside);
      ADD_FAILURE() << "no error for " << outside;
    } catch (const FloatError& error) {
      EXPECT_EQ(error.Fault(), FloatFault::Invalid);
      EXPECT_STREQ(error.what(), "Invalid floating point operation");
    }
  }
}

}  // namespace
}  // namespace cherepakha
