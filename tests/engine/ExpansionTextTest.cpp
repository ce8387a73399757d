#include "ExpansionText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "LSystem.h"
#include "LSystemWalk.h"
#include "RandomSystem.h"

namespace cherepakha {
namespace {

const LSystem kDragon{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}};

// Reads [position, position + size) through a fresh buffer.
std::string ReadAt(const ExpansionText& text, uint64_t position, std::size_t size) {
  std::string bytes(size, '\0');
  bytes.resize(text.Read(position, bytes));
  return bytes;
}

// A random system over the drawing bytes, two rewritten letters and a few
// bytes the interpreter skips; about one rule in five erases its symbol.
LSystem RandomSystem(std::mt19937& random) {
  static constexpr char kBytes[] = {'F', '+', '-', '[', ']', 'X', 'Y', 'a', '=', '\xff'};
  return RandomSystemOver(random, kBytes);
}

TEST(ExpansionTextTest, RandomSystemsReadAsTheirBuiltText) {
  std::mt19937 random(20261216);
  for (int trial = 0; trial < 300; ++trial) {
    const LSystem system = RandomSystem(random);
    // The most rounds up to a random 0-8 whose text stays small enough to
    // read byte by byte.
    auto rounds = std::uniform_int_distribution<uint32_t>(0, 8)(random);
    while (rounds > 0 && ExpansionLength(system, rounds) > 20000) --rounds;
    const std::string built = Expand(system, rounds);
    const ExpansionText text({system, rounds});
    SCOPED_TRACE("trial " + std::to_string(trial) + ", axiom '" + system.Axiom + "', " +
                 std::to_string(rounds) + " rounds");

    ASSERT_EQ(text.Length(), built.size());
    for (std::size_t position = 0; position < built.size(); ++position) {
      ASSERT_EQ(ReadAt(text, position, 1), built.substr(position, 1)) << "at " << position;
    }
    for (int range = 0; range < 20; ++range) {
      const auto position = std::uniform_int_distribution<std::size_t>(0, built.size())(random);
      const auto size = std::uniform_int_distribution<std::size_t>(0, 300)(random);
      // Past the end the read comes short.
      ASSERT_EQ(ReadAt(text, position, size), built.substr(position, size))
          << "at " << position << ", " << size << " bytes";
    }
    EXPECT_EQ(ReadAt(text, built.size() + 5, 10), "");
  }
}

// The dragon of 30 rounds, 2^32 - 2 bytes, checked at both ends against the
// streamed walk of smaller systems that it starts and ends with. X(n) =
// X(n-1) "+" Y(n-1) "F+" starts with X(n-1), so "FX" after 20 rounds is its
// first part. Y(n) = "-F" X(n-1) "-" Y(n-1) ends with Y(n-1), so X(30) ends
// with Y(29) "F+" and hence with Y(20) "F+": "YF+" after 20 rounds.
TEST(ExpansionTextTest, DragonOfThirtyRoundsAtBothEnds) {
  const ExpansionText text({kDragon, 30});
  ASSERT_EQ(text.Length(), 4294967294u);

  const std::string head = Expand(kDragon, 20);
  const std::string tail = Expand({"YF+", kDragon.Rules}, 20);
  const uint64_t tailStart = text.Length() - tail.size();
  std::mt19937 random(30);
  for (int i = 0; i < 2000; ++i) {
    const auto offset = std::uniform_int_distribution<std::size_t>(0, head.size() - 1)(random);
    const auto size = std::uniform_int_distribution<std::size_t>(1, 100)(random);
    ASSERT_EQ(ReadAt(text, offset, size), head.substr(offset, size)) << "at " << offset;
    ASSERT_EQ(ReadAt(text, tailStart + offset, size), tail.substr(offset, size))
        << "at the end less " << tail.size() - offset;
  }
  EXPECT_EQ(ReadAt(text, tailStart, tail.size()), tail);
}

// A B=BA A=AB from "A" is the Thue-Morse word: the byte at p is 'B' exactly
// when p has an odd number of one bits, which checks reads far beyond any
// text that could be built, up to the last position a read can reach.
TEST(ExpansionTextTest, LongerThanSixtyFourBitsReadsUpToTheLastPosition) {
  const LSystem thueMorse{"A", {{'A', "AB"}, {'B', "BA"}}};
  const auto expected = [](uint64_t position, std::size_t size) {
    std::string bytes;
    for (uint64_t p = position; p < position + size; ++p) bytes += std::popcount(p) % 2 ? 'B' : 'A';
    return bytes;
  };
  for (const uint32_t rounds : {63u, 64u, 70u, 100000u}) {
    SCOPED_TRACE(std::to_string(rounds) + " rounds");
    const ExpansionText text({thueMorse, rounds});
    const uint64_t length = rounds == 63 ? uint64_t{1} << 63 : UINT64_MAX;
    ASSERT_EQ(text.Length(), length);
    for (const uint64_t position : {uint64_t{0}, length / 3, length - 64, length - 1}) {
      const std::size_t size = static_cast<std::size_t>(std::min<uint64_t>(64, length - position));
      EXPECT_EQ(ReadAt(text, position, 64), expected(position, size)) << "at " << position;
    }
    EXPECT_EQ(ReadAt(text, length, 1), "");
  }
}

TEST(ExpansionTextTest, LongerThanMaxTellsExactlyTheLargestLengthFromMore) {
  // X(n) = X(n-1) X(n-1) Y is 2^(n+1) - 1 bytes long.
  const LSystem system{"X", {{'X', "XXY"}}};
  EXPECT_EQ(ExpansionLength(system, 62), UINT64_MAX / 2);
  EXPECT_FALSE(ExpansionLongerThanMax(system, 62));
  EXPECT_EQ(ExpansionLength(system, 63), UINT64_MAX);
  EXPECT_FALSE(ExpansionLongerThanMax(system, 63));
  EXPECT_EQ(ExpansionLength(system, 64), UINT64_MAX);
  EXPECT_TRUE(ExpansionLongerThanMax(system, 64));
  EXPECT_TRUE(ExpansionLongerThanMax(system, 100000));
}

TEST(ExpansionTextTest, SlowGrowthOverManyRounds) {
  // Each round adds one F: 100 001 bytes, F's after the X at the front.
  const ExpansionText text({{"X", {{'X', "XF"}}}, 100000});
  ASSERT_EQ(text.Length(), 100001u);
  EXPECT_EQ(ReadAt(text, 0, 3), "XFF");
  EXPECT_EQ(ReadAt(text, 99998, 10), "FFF");
}

}  // namespace
}  // namespace cherepakha
