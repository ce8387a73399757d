#include "HeadingTable.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "SameBits.h"

namespace cherepakha {
namespace {

// Expects the table's answer for `degrees` to be exactly what computing it
// afresh gives.
void ExpectComputed(HeadingTable& table, double degrees) {
  const Direction& got = table.Of(degrees);
  const Extended r = Radians(degrees);
  EXPECT_TRUE(SameBits(got.Cos, Cos(r))) << degrees;
  EXPECT_TRUE(SameBits(got.Sin, Sin(r))) << degrees;
}

TEST(HeadingTableTest, GivesExactlyTheComputedCosineAndSine) {
  const double headings[] = {
      0,     // every slot starts out holding this one
      -0.0,  // its sine is -0: a heading is its bits, not its value
      -25,
      25,
      90,
      -90,
      180,
      -360,
      721,
      1e-300,  // denormal-small radians
      -1.1920928955078125e-07,
      1e300,       // beyond 2^63 radians: both are 0
      -5.2844e20,  // just below 2^63 radians
  };
  HeadingTable table;
  // Twice, so that the second pass reads what the first one stored.
  for (int pass = 0; pass < 2; ++pass) {
    for (const double degrees : headings) ExpectComputed(table, degrees);
  }
  EXPECT_TRUE(std::signbit(table.Of(-0.0).Sin));
  EXPECT_FALSE(std::signbit(table.Of(0.0).Sin));
}

TEST(HeadingTableTest, HeadingsSharingASlotTakeItOverInTurn) {
  // Headings whose bits map to the slot of 25 degrees.
  const std::size_t slot = HeadingTable::SlotIndex(std::bit_cast<uint64_t>(25.0));
  std::vector<double> rivals{25.0};
  for (double d = 26; rivals.size() < 3; ++d) {
    if (HeadingTable::SlotIndex(std::bit_cast<uint64_t>(d)) == slot) rivals.push_back(d);
  }
  HeadingTable table;
  for (int round = 0; round < 3; ++round) {
    for (const double degrees : rivals) ExpectComputed(table, degrees);
  }
}

TEST(HeadingTableTest, WholeDegreeHeadingsSpreadOverTheSlots) {
  // An L-system turning by a whole angle visits its multiples; they must not
  // crowd into a few slots, or the table would keep recomputing them.
  std::vector<int> used(std::size_t{1} << HeadingTable::kSlotBits);
  int distinct = 0;
  for (int k = -180; k <= 180; ++k) {
    distinct += used[HeadingTable::SlotIndex(std::bit_cast<uint64_t>(k * 25.0))]++ == 0;
  }
  EXPECT_GE(distinct, 340) << "of 361 multiples of 25 degrees";
}

}  // namespace
}  // namespace cherepakha
