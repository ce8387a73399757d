#include "LSystemWalk.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "LSystem.h"

namespace cherepakha {
namespace {

const LSystem kDragon{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}};
const LSystem kPlant{"X", {{'X', "F+[[X]-X]-F[-FX]+X"}, {'F', "FF"}}};

// The obvious way: rewrite the whole string once per round.
std::string RewriteRounds(const LSystem& system, uint32_t rounds) {
  std::array<const std::string*, 256> rules{};
  for (const LSystemRule& rule : system.Rules) {
    rules[static_cast<unsigned char>(rule.Symbol)] = &rule.Replacement;
  }
  std::string current = system.Axiom;
  for (uint32_t i = 0; i < rounds; ++i) {
    std::string next;
    for (const char symbol : current) {
      const std::string* rule = rules[static_cast<unsigned char>(symbol)];
      next += rule != nullptr ? *rule : std::string(1, symbol);
    }
    current = next;
  }
  return current;
}

// The walk's bytes gathered through a buffer of `pieceSize` bytes.
std::string WalkInPieces(const LSystem& system, uint32_t rounds, std::size_t pieceSize) {
  LSystemWalk walk(system, rounds);
  std::string piece(pieceSize, '\0');
  std::string text;
  while (const std::size_t got = walk.Next(piece)) {
    // Only the last piece may come short.
    EXPECT_TRUE(text.size() % pieceSize == 0) << "a short piece before the end";
    text.append(piece, 0, got);
  }
  EXPECT_EQ(walk.Next(piece), 0u) << "the end must stay the end";
  return text;
}

struct SystemCase {
  const char* Exercises;
  LSystem System;
  uint32_t Rounds;
};

const SystemCase kSystems[] = {
    {"no rounds give the axiom", kDragon, 0},
    {"the dragon", kDragon, 7},
    {"the plant: brackets, and F rewritten too", kPlant, 4},
    {"no rules copy the axiom", {"F[+F]", {}}, 3},
    {"an empty axiom", {"", {{'F', "FF"}}}, 5},
    {"a rule that erases, beside one that keeps", {"XFX", {{'X', ""}, {'F', "F+F"}}}, 3},
    {"erased only after several rewrites: A->BB, B->CC, C->",
     {"FAF", {{'A', "BB"}, {'B', "CC"}, {'C', ""}}},
     2},
    {"the same, one rewrite further: all erased",
     {"FAF", {{'A', "BB"}, {'B', "CC"}, {'C', ""}}},
     3},
    {"a symbol that keeps itself and grows by one", {"X", {{'X', "XF"}}}, 50},
    {"the later of two rules for one symbol counts", {"A", {{'A', "B"}, {'A', "AC"}}}, 2},
    {"bytes beyond ASCII are symbols too", {"\xd0\xa4", {{'\xa4', "-+"}}}, 1},
    {"two symbols that swap: lengths settle at once, texts do not",
     {"XYF", {{'X', "Y"}, {'Y', "X"}}},
     7},
    {"a rule longer than any copied block",
     {"AB", {{'A', std::string(3000, 'F') + "A"}, {'B', "+B"}}},
     2},
    {"lengths pass a kilobyte mid-walk", {"F", {{'F', "F+G"}, {'G', "F-G"}}}, 13},
    {"rules that give their symbol back", {"FXFX", {{'X', "X"}, {'F', "F"}, {'G', "F"}}}, 100000},
    {"a rule for the zero byte", {std::string("F\0F", 3), {{'\0', "+F+"}}}, 2},
};

TEST(LSystemWalk, GivesWhatRewritingRoundByRoundGives) {
  for (const SystemCase& row : kSystems) {
    SCOPED_TRACE(row.Exercises);
    const std::string expected = RewriteRounds(row.System, row.Rounds);
    EXPECT_EQ(Expand(row.System, row.Rounds), expected);
    EXPECT_EQ(ExpansionLength(row.System, row.Rounds), expected.size());
    // Pieces of one byte, of an odd size, and larger than the whole.
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 16}) {
      EXPECT_EQ(WalkInPieces(row.System, row.Rounds, pieceSize), expected) << pieceSize;
    }
  }
}

// The walk in parts, bytes and blocks as NextPart hands them out: their
// texts in order, and how many bytes came outside blocks.
struct Parts {
  std::string Text;
  uint64_t Loose = 0;
};
Parts WalkInParts(const LSystem& system, uint32_t rounds) {
  LSystemWalk walk(system, rounds);
  std::string buffer(4096, '\0');
  Parts parts;
  // A block's index stands for its text wherever it comes.
  std::map<uint32_t, std::string> blocks;
  while (true) {
    LSystemWalk::Block block;
    const std::size_t got = walk.NextPart(buffer, block);
    if (got != 0) {
      parts.Text.append(buffer, 0, got);
      parts.Loose += got;
    } else if (block.Text.data() != nullptr) {
      EXPECT_LT(block.Index, walk.BlockCount());
      const auto [known, first] = blocks.emplace(block.Index, std::string(block.Text));
      EXPECT_TRUE(first || known->second == block.Text) << "block " << block.Index;
      parts.Text += block.Text;
    } else {
      return parts;
    }
  }
}

TEST(LSystemWalk, PartsAndBlocksMakeTheExpansion) {
  for (const SystemCase& row : kSystems) {
    SCOPED_TRACE(row.Exercises);
    EXPECT_EQ(WalkInParts(row.System, row.Rounds).Text, RewriteRounds(row.System, row.Rounds));
  }
  // A symbol that rules bring in below the depth of the others' blocks
  // comes in blocks of its own depths: the plant's runs of F, which double
  // each round, come whole, and only the joints between blocks come loose:
  // under half a percent, where the deepest blocks alone leave 0.8 %.
  const LSystem plant{"X", {{'X', "F+[[X]-X]-F[-FX]+X"}, {'F', "FF"}}};
  const Parts parts = WalkInParts(plant, 10);
  EXPECT_EQ(parts.Text.size(), ExpansionLength(plant, 10));
  EXPECT_LT(parts.Loose, parts.Text.size() / 200) << parts.Loose << " bytes loose";
}

TEST(LSystemWalk, SmallCasesSpelledOut) {
  EXPECT_EQ(Expand(kDragon, 1), "FX+YF+");
  EXPECT_EQ(Expand(kDragon, 2), "FX+YF++-FX-YF+");
  EXPECT_EQ(Expand({"XFX", {{'X', ""}}}, 1), "F");
  EXPECT_EQ(Expand({"A", {{'A', "B"}, {'A', "AC"}}}, 2), "ACC");
}

// Each round keeps the string and adds as many bytes as there are X and Y,
// which double: the dragon's length after n rounds is 2^(n+2) - 2.
TEST(ExpansionLength, DragonFollowsItsClosedFormFarBeyondMemory) {
  for (uint32_t n = 0; n <= 61; ++n) {
    EXPECT_EQ(ExpansionLength(kDragon, n), (uint64_t{1} << (n + 2)) - 2) << n << " rounds";
  }
  EXPECT_EQ(ExpansionLength(kDragon, 62), UINT64_MAX - 1) << "2^64 - 2 still fits";
}

TEST(ExpansionLength, SaturatesInsteadOfWrapping) {
  const struct {
    const char* Exercises;
    LSystem System;
    uint32_t Rounds;
    uint64_t Length;
  } rows[] = {
      {"the dragon one round past 2^64", kDragon, 63, UINT64_MAX},
      {"and at the limit of rounds", kDragon, kMaxRounds, UINT64_MAX},
      {"doubling: 2^63 exactly", {"F", {{'F', "FF"}}}, 63, uint64_t{1} << 63},
      {"doubling: 2^64 is one more than fits", {"F", {{'F', "FF"}}}, 64, UINT64_MAX},
      {"a saturated symbol times a count", {"FF", {{'F', "FFF"}}}, 40, UINT64_MAX},
      {"linear growth at the limit of rounds", {"X", {{'X', "XF"}}}, kMaxRounds, kMaxRounds + 1},
      {"erased for good", {"XX", {{'X', ""}}}, kMaxRounds, 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ExpansionLength(row.System, row.Rounds), row.Length) << row.Exercises;
  }
}

TEST(LSystemWalk, DeepWalkOfAnEndlessExpansionStartsAtOnce) {
  // 2^100000 bytes: the first piece comes from a walk one frame per rewrite.
  LSystemWalk walk(kDragon, kMaxRounds);
  std::string piece(16, '\0');
  ASSERT_EQ(walk.Next(piece), piece.size());
  EXPECT_EQ(piece, Expand(kDragon, 3).substr(0, 16));
}

}  // namespace
}  // namespace cherepakha
