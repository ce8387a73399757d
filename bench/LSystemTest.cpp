#include "LSystem.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace cherepakha {
namespace {

const LSystem kDragon{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}};

TEST(LSystemTest, RewritesEverySymbolAtOnce) {
  const struct {
    const char* What;
    LSystem System;
    int Iterations;
    std::string Expected;
  } rows[] = {
      {"no iterations give the axiom", kDragon, 0, "FX"},
      {"X and Y rewritten, F and turns copied", kDragon, 1, "FX+YF+"},
      {"the new X and Y are rewritten only in the next round", kDragon, 2, "FX+YF++-FX-YF+"},
      {"a symbol inside its own replacement", {"F", {{'F', "F-F"}}}, 2, "F-F-F-F"},
      {"no rules copy the axiom", {"F[+F]", {}}, 3, "F[+F]"},
      {"the later of two rules for one symbol counts", {"A", {{'A', "B"}, {'A', "AC"}}}, 2, "ACC"},
      {"bytes beyond ASCII are symbols too", {"\xd0\xa4", {{'\xa4', "-+"}}}, 1, "\xd0-+"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Expand(row.System, row.Iterations), row.Expected) << row.What;
  }
}

// Each round keeps the string and adds as many bytes as there are X and Y,
// which double: the dragon's length after n rounds is 2^(n+2) - 2.
TEST(LSystemTest, DragonLengthFollowsItsClosedForm) {
  for (int n = 0; n <= 16; ++n) {
    EXPECT_EQ(Expand(kDragon, n).size(), (std::size_t{1} << (n + 2)) - 2) << n << " rounds";
  }
}

}  // namespace
}  // namespace cherepakha
