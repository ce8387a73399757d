/*
 * Checks how the three texts of an L-system input, the axiom, the rules and the number of rounds,
 * become an expansion or an error that names its field and line. ReadLSystemInput gets good rows
 * and bad rows; a bad row must give the first mistake in the order axiom, rules, rounds, and an
 * empty expansion. The remaining tests cover how a count is written in groups of three digits and
 * how the length of an expansion is told once it exceeds 64 bits.
 */
#include "LSystemInput.h"

#include <gtest/gtest.h>

#include <string>

namespace cherepakha {
namespace {

TEST(LSystemInputTest, GoodInputs) {
  struct Row {
    const char* Exercises;
    std::string Axiom, Rules, Rounds;
    LSystemExpansion Expansion;
  };
  // In "==" the first byte is the symbol and the second the separator, so a plain search for the
  // first '=' would find no symbol there. "X= F " keeps both spaces in its replacement, and "X="
  // replaces X with nothing; it is kept although X already has a rule.
  const Row rows[] = {
      {"the dragon", "FX", "X=X+YF+\nY=-FX-Y", "30", {{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}}, 30}},
      {"blank lines, spaces and tabs, and CR LF skipped; a final LF", "F", "\n  \nF=FF\r\n\t\n", "0",
       {{"F", {{'F', "FF"}}}, 0}},
      {"an empty axiom and no rules; the most rounds", "", "", "100000", {{"", {}}, 100000}},
      {"a rule byte for byte; '=' rewritten; a later rule kept after", "X", "X= F \n==\nX=", "1",
       {{"X", {{'X', " F "}, {'=', ""}, {'X', ""}}}, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Exercises);
    const LSystemInputRead read = ReadLSystemInput(row.Axiom, row.Rules, row.Rounds);
    // The message is evaluated only when the assertion fails, so an absent Error is not
    // dereferenced.
    ASSERT_FALSE(read.Error) << read.Error->Message;
    EXPECT_EQ(read.Expansion, row.Expansion);
  }
}

TEST(LSystemInputTest, MistakesNameTheirPlace) {
  struct Row {
    const char* Exercises;
    std::string Axiom, Rules, Rounds;
    // Lines are counted from 1 within the rules; the axiom and the rounds have no line and give 0.
    LSystemInputError Error;
  };
  // The message asks about an extra space when one symbol is left without the blanks, as in " X",
  // but not for "X Y", where two remain. Blanks and control bytes are shown by visible signs,
  // since the reader could not otherwise see what is wrong.
  const Row rows[] = {
      {"a rule without '=' on line 2", "F", "F=FF\nX", "1",
       {LSystemInputField::Rules, 2, "Строка 2: нужно «символ=замена»"}},
      {"blank lines still count", "F", "\n\n=F", "1",
       {LSystemInputField::Rules, 3, "Строка 3: нужно «символ=замена»"}},
      {"a symbol of more than one byte", "F", "Ж=F", "1",
       {LSystemInputField::Rules, 1, "Строка 1: символ «Ж» длиннее одного байта"}},
      {"a space before the symbol", "F", " X=F", "1",
       {LSystemInputField::Rules, 1,
        "Строка 1: «␣X»: слева от «=» должен быть один символ — лишний пробел?"}},
      {"a space and a tab after it", "F", "F \t= FF", "1",
       {LSystemInputField::Rules, 1,
        "Строка 1: «F␣⇥»: слева от «=» должен быть один символ — лишний пробел?"}},
      {"two symbols with a space between", "F", "X Y=F", "1",
       {LSystemInputField::Rules, 1, "Строка 1: символ «X␣Y» длиннее одного байта"}},
      {"a control byte shown by its code", "F", "X\x01=F", "1",
       {LSystemInputField::Rules, 1, "Строка 1: символ «X\\x01» длиннее одного байта"}},
      {"an axiom of two lines", "F\nF", "", "1",
       {LSystemInputField::Axiom, 0, "Аксиома: нужна одна строка"}},
      {"no rounds", "F", "", "",
       {LSystemInputField::Rounds, 0, "Шагов: пусто, нужно целое число от 0 до 100 000"}},
      {"too many rounds", "F", "", "100001",
       {LSystemInputField::Rounds, 0,
        "Шагов: 100001 — слишком много, нужно целое число от 0 до 100 000"}},
      {"far too many, past 32 bits", "F", "", "99999999999",
       {LSystemInputField::Rounds, 0,
        "Шагов: 99999999999 — слишком много, нужно целое число от 0 до 100 000"}},
      {"a negative count", "F", "", "-1",
       {LSystemInputField::Rounds, 0, "Шагов: -1 — меньше нуля, нужно целое число от 0 до 100 000"}},
      {"letters", "F", "", "abc",
       {LSystemInputField::Rounds, 0, "Шагов: «abc» — не число, нужно целое число от 0 до 100 000"}},
      {"a space after the digits", "F", "", "5 ",
       {LSystemInputField::Rounds, 0, "Шагов: «5␣» — не число, нужно целое число от 0 до 100 000"}},
      {"the axiom judged first", "F\n", "X", "x",
       {LSystemInputField::Axiom, 0, "Аксиома: нужна одна строка"}},
      {"then the rules", "F", "X", "x", {LSystemInputField::Rules, 1, "Строка 1: нужно «символ=замена»"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Exercises);
    const LSystemInputRead read = ReadLSystemInput(row.Axiom, row.Rules, row.Rounds);
    ASSERT_TRUE(read.Error);
    EXPECT_EQ(*read.Error, row.Error);
    // Rules read before the mistake must not leak out as a partial expansion.
    EXPECT_EQ(read.Expansion, LSystemExpansion{});
  }
}

TEST(LSystemInputTest, GroupDigitsAtEveryWidth) {
  struct Row {
    uint64_t Count;
    const char* Text;
  };
  // Pairs on both sides of a new group, 999 and 1000, 999999 and 1000000, then the largest value
  // the type holds.
  const Row rows[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1 000"},
      {999999, "999 999"},
      {1000000, "1 000 000"},
      {4294967294, "4 294 967 294"},
      {UINT64_MAX, "18 446 744 073 709 551 615"},
  };
  for (const Row& row : rows) EXPECT_EQ(GroupDigits(row.Count), row.Text);
}

TEST(LSystemInputTest, CountTextSaysWhenItPassesSixtyFourBits) {
  const LSystem dragon{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}};
  // The dragon's length is 2^(n+2) - 2: 2^32 - 2 after 30 rounds, and the two bytes of the axiom
  // after none.
  EXPECT_EQ(ExpansionCountText({dragon, 30}), "4 294 967 294");
  EXPECT_EQ(ExpansionCountText({dragon, 0}), "2");
  // X(n) = X(n-1) X(n-1) Y is 2^(n+1) - 1 bytes long: exactly 2^64 - 1 after
  // 63 rounds, more after 64.
  const LSystem doubling{"X", {{'X', "XXY"}}};
  EXPECT_EQ(ExpansionCountText({doubling, 63}), "18 446 744 073 709 551 615");
  // The true length is 2^65 - 1, which cut to 64 bits is again 2^64 - 1, so a wrapped count would
  // look exactly like that of 63 rounds.
  EXPECT_EQ(ExpansionCountText({doubling, 64}), "больше 18 446 744 073 709 551 615");
}

}  // namespace
}  // namespace cherepakha
