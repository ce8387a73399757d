#include "BinadeStep.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace cherepakha {
namespace {

uint64_t Bits(double value) {
  return std::bit_cast<uint64_t>(value);
}

// What the binade's number makes of `x` + `step`, where it holds.
struct Shortcut {
  bool Holds;
  uint64_t Sum;
};
Shortcut ByBinade(double x, Extended step) {
  const int64_t increment = BinadeStep(static_cast<uint32_t>(Bits(x) >> 52), step);
  const uint64_t sum = Bits(x) + static_cast<uint64_t>(increment);
  return {BinadeStepHolds(sum, BinadeLow(Bits(x))), sum};
}

TEST(BinadeStepTest, TheNumberOfABinadeGivesTheExtendedSumOrStandsAside) {
  const Extended kHalfUlpOfOne = 0x1p-53L;
  const struct {
    const char* What;
    double X;
    Extended Step;
    bool Holds;
  } rows[] = {
      {"a step far below the coordinate", 100.25, 0.3L, true},
      {"a negative coordinate, a step towards zero", -100.25, 0.3L, true},
      {"a negative coordinate, a step away from zero", -100.25, -0.3L, true},
      {"a step just past the double's midpoint", 1.0, 0x1p-53L + 0x3p-64L, true},
      {"a step that the extended rounding takes back to the midpoint", 1.0, 0x1p-53L + 0x1p-64L, false},
      {"a tie at the double's grid, to an even coordinate", 1.0, kHalfUlpOfOne, false},
      {"a tie at the double's grid, to an odd coordinate", 1.0 + 0x1p-52, kHalfUlpOfOne, false},
      {"the first double of a binade, stepped down", 2.0, -0x1p-40L, false},
      {"into the next binade", 1.9999, 0.001L, false},
      {"across zero", 0.1, -0.2L, false},
      {"zero", 0.0, 0.3L, false},
      {"minus zero", -0.0, 0.3L, false},
      {"a denormal", 0x1p-1070, 0x1p-1070L, false},
      {"a step as large as the binade", 1.5, 0.75L, false},
  };
  for (const auto& row : rows) {
    const Shortcut shortcut = ByBinade(row.X, row.Step);
    EXPECT_EQ(shortcut.Holds, row.Holds) << row.What;
    if (shortcut.Holds) {
      EXPECT_EQ(shortcut.Sum, AddedInExtended(Bits(row.X), row.Step)) << row.What;
    }
  }
  // The two ties: the even neighbour either way, which no one number per
  // binade gives.
  EXPECT_EQ(AddedInExtended(Bits(1.0), kHalfUlpOfOne), Bits(1.0));
  EXPECT_EQ(AddedInExtended(Bits(1.0 + 0x1p-52), kHalfUlpOfOne), Bits(1.0 + 0x1p-51));
}

// A double of random sign and significand, its exponent drawn from
// [least, most], and now and then on one of the first or last significands
// of its binade, where sums leave it.
double RandomCoordinate(std::mt19937_64& random, int least, int most) {
  const auto exponent = std::uniform_int_distribution<int>(least, most)(random);
  uint64_t significand = random() >> 12;
  switch (random() % 8) {
    case 0: significand &= 0xff; break;
    case 1: significand |= ~uint64_t{0xff} >> 12; break;
    default: break;
  }
  const uint64_t sign = random() & (uint64_t{1} << 63);
  return std::bit_cast<double>(sign | (static_cast<uint64_t>(exponent + 1023) << 52) | significand);
}

// An extended step of random sign and 64 significant bits, between 2^-70 and
// 2^2 of `x`; now and then with its last 11 bits those of a tie.
Extended RandomStep(std::mt19937_64& random, double x) {
  const int below = std::uniform_int_distribution<int>(-2, 70)(random);
  uint64_t significand = random() | (uint64_t{1} << 63);
  if (random() % 16 == 0) significand = (significand & ~uint64_t{0x7ff}) | 0x400;
  const Extended magnitude = std::ldexp(static_cast<Extended>(significand), -63);
  const int exponent = std::ilogb(x) - below;
  return (random() & 1) != 0 ? -std::ldexp(magnitude, exponent) : std::ldexp(magnitude, exponent);
}

// Sums compared with the extended addition: 2 000 000 by default, as many
// as CHEREPAKHA_BINADE_SUMS says for a long check.
uint64_t SumsToCheck() {
  const char* told = std::getenv("CHEREPAKHA_BINADE_SUMS");
  return told != nullptr ? std::strtoull(told, nullptr, 10) : 2'000'000;
}

TEST(BinadeStepTest, RandomSumsAreTheExtendedAdditionsBitForBit) {
  std::mt19937_64 random(20261218);
  const uint64_t sums = SumsToCheck();
  uint64_t held = 0;
  uint64_t wrong = 0;
  std::string first;
  for (uint64_t i = 0; i < sums; ++i) {
    // Mostly a drawing's range, sometimes anywhere a double's exponent goes.
    const double x = i % 4 == 0 ? RandomCoordinate(random, -1022, 1000) : RandomCoordinate(random, -20, 20);
    const Extended step = RandomStep(random, x);
    const Shortcut shortcut = ByBinade(x, step);
    if (!shortcut.Holds) continue;
    ++held;
    if (shortcut.Sum != AddedInExtended(Bits(x), step) && wrong++ == 0) {
      first = std::to_string(x) + " + " + std::to_string(static_cast<double>(step));
    }
  }
  EXPECT_EQ(wrong, 0u) << "the first: " << first;
  // Most sums stay in their binade, or the shortcut would save nothing.
  EXPECT_GT(held, sums / 2);
}

TEST(BinadeStepTest, AnAxisAddsAsTheExtendedAdditionAcrossBinades) {
  // A coordinate walked by a few steps through zero, over many binades and
  // back: every sum is the extended one, whether its binade's number held,
  // was not known yet, or could not be had.
  BinadeSteps axis;
  const Extended steps[] = {0.3L, -0.7L, 0x1p-30L * 3, -1e6L, 1e6L + 0.1L};
  for (std::size_t column = 0; column < std::size(steps); ++column) axis.SetStep(column * 7, steps[column]);
  std::mt19937_64 random(7);
  BinadeSteps::Cursor cursor = axis.At(0.0);
  uint64_t expected = Bits(0.0);
  for (int move = 0; move < 200'000; ++move) {
    const std::size_t which = random() % std::size(steps);
    axis.Add(cursor, which * 7);
    expected = AddedInExtended(expected, steps[which]);
    ASSERT_EQ(cursor.Bits, expected) << "move " << move;
  }
  // A column given another step forgets the numbers worked out for the
  // first one.
  cursor = axis.At(100.0);
  axis.Add(cursor, 0);
  EXPECT_EQ(cursor.Bits, AddedInExtended(Bits(100.0), 0.3L));
  axis.SetStep(0, 0.5L);
  cursor = axis.At(100.0);
  axis.Add(cursor, 0);
  EXPECT_EQ(std::bit_cast<double>(cursor.Bits), 100.5);
}

}  // namespace
}  // namespace cherepakha
