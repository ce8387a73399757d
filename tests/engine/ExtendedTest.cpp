#include "Extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "SameBits.h"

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

// Why CosSin and Cos with Sin part company at r, or "" where they do not.
std::string WhereCosSinDiffers(Extended r) {
  Extended cos;
  Extended sin;
  CosSin(r, cos, sin);
  if (SameBits(cos, Cos(r)) && SameBits(sin, Sin(r))) return "";
  char told[160];
  std::snprintf(told, sizeof told, "at %La: cos %La against %La, sin %La against %La", r, cos, Cos(r), sin,
                Sin(r));
  return told;
}

TEST(ExtendedTest, CosSinIsCosAndSinAtTheEdges) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const Extended edges[] = {0,
                            -0.0L,
                            std::numeric_limits<Extended>::denorm_min(),
                            -std::numeric_limits<Extended>::min(),
                            1e-300L,
                            kPi,
                            kPi / 2,
                            -kPi / 2,
                            kPi / 4,
                            Radians(90),
                            Radians(-270),
                            Radians(1e15L),
                            0x1p62L,
                            0x1p63L - 1024,
                            -(0x1p63L - 1024),
                            0x1p63L,
                            -0x1p63L,
                            1e300L,
                            inf,
                            -inf,
                            std::numeric_limits<Extended>::quiet_NaN()};
  for (const Extended r : edges) EXPECT_EQ(WhereCosSinDiffers(r), "");
  Extended cos = 1;
  Extended sin = 1;
  CosSin(0x1p63L, cos, sin);
  EXPECT_EQ(cos, 0) << "at 2^63 radians and beyond both are 0, as apart";
  EXPECT_EQ(sin, 0);
}

// Arguments compared between CosSin and Cos with Sin: 1 000 000 by default,
// as many as CHEREPAKHA_SINCOS_ARGUMENTS says for a long check.
uint64_t ArgumentsToCheck() {
  const char* told = std::getenv("CHEREPAKHA_SINCOS_ARGUMENTS");
  return told != nullptr ? std::strtoull(told, nullptr, 10) : 1'000'000;
}

// An argument of one of the kinds a turtle meets or a reduction finds
// hardest, in turn: a heading of degrees as a double (whole, a multiple of a
// power-of-two grain, or any double up to beyond the processor's reach);
// 64 random bits at any exponent below 2^63; the extended number nearest to
// a multiple of pi/2, give or take a few units in its last place; and the
// tiny ones, denormals among them.
Extended RandomArgument(std::mt19937_64& random, uint64_t i) {
  const auto uniform = [&random](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  const Extended sign = (random() & 1) != 0 ? -1 : 1;
  switch (i % 4) {
    case 0: {
      const int64_t whole = uniform(-(int64_t{1} << 40), int64_t{1} << 40);
      const double degrees = random() % 3 == 0   ? static_cast<double>(whole % 10'000'000)
                             : random() % 2 == 0 ? std::ldexp(static_cast<double>(whole), -int(uniform(0, 60)))
                                                 : std::ldexp(double(sign) * (1 + double(random() >> 11) * 0x1p-53),
                                                              int(uniform(-70, 68)));
      return Radians(degrees);
    }
    case 1: {
      const Extended significand = std::ldexp(static_cast<Extended>(random() | (uint64_t{1} << 63)), -63);
      return sign * std::ldexp(significand, int(uniform(-80, 62)));
    }
    case 2: {
      // n pi/2 from pi split into the extended kPi and the rest, added with
      // one rounding, so that even large multiples land beside the true one.
      constexpr Extended kPiRest = -5.0165576126683320235e-20L;
      const Extended n = static_cast<Extended>(random() >> uniform(1, 63));
      Extended r = std::fmal(n, kPi / 2, n * (kPiRest / 2));
      for (int64_t steps = uniform(-4, 4); steps != 0; steps += steps < 0 ? 1 : -1) {
        r = std::nextafterl(r, steps < 0 ? -kTwoTo63 : kTwoTo63);
      }
      return sign * r;
    }
    default: {
      const Extended significand = std::ldexp(static_cast<Extended>(random() | (uint64_t{1} << 63)), -63);
      return sign * std::ldexp(significand, int(uniform(-16445, -60)));
    }
  }
}

TEST(ExtendedTest, CosSinIsCosAndSinOnRandomArguments) {
  std::mt19937_64 random(20261218);
  const uint64_t arguments = ArgumentsToCheck();
  uint64_t wrong = 0;
  std::string first;
  for (uint64_t i = 0; i < arguments; ++i) {
    std::string where = WhereCosSinDiffers(RandomArgument(random, i));
    if (!where.empty() && wrong++ == 0) first = std::move(where);
  }
  EXPECT_EQ(wrong, 0u) << "the first " << first;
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
