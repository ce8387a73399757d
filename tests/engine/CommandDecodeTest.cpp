/*
 * Feeds DecodeCommands short strings and compares the calls it makes on a Recorder with an
 * expected transcript. One test covers each byte value alone, the other a move that returns false
 * partway through a string.
 */
#include "CommandDecode.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cherepakha {
namespace {

// Moves that write down each call, as "F1.5", "R-30", "S" or "U", and
// refuse to go on at the call numbered `StopAt` (from 1; 0 never).
struct Recorder {
  bool GoAhead(double step) { return Note("F" + Number(step)); }
  bool TurnRight(double angle) { return Note("R" + Number(angle)); }
  bool Save() { return Note("S"); }
  bool Restore() { return Note("U"); }

  static std::string Number(double value) {
    // Six decimals are printed, then trimmed: 1.500000 becomes 1.5, and 30.000000 stops at the
    // point and becomes 30, keeping its own zero.
    std::string text = std::to_string(value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
  }
  bool Note(const std::string& call) {
    Calls += (Calls.empty() ? "" : " ") + call;
    // Count is raised before the comparison, so it is at least 1 here and a StopAt of 0 never
    // matches. The refused call is already in Calls.
    return ++Count != StopAt;
  }

  std::string Calls;
  int Count = 0;
  int StopAt = 0;
};

TEST(CommandDecodeTest, EachByteValueCallsItsMoveOrNothing) {
  std::array<std::string, 256> expected{};  // nothing, but for the five commands
  expected['F'] = "F1.5";
  expected['+'] = "R30";
  expected['-'] = "R-30";
  expected['['] = "S";
  expected[']'] = "U";
  // The counter is an int because a char could not reach 256 to end the loop.
  for (int value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    Recorder moves;
    DecodeCommands(std::string_view(&byte, 1), 1.5, 30, -30, moves);
    EXPECT_EQ(moves.Calls, expected[static_cast<std::size_t>(value)]) << "byte " << value;
  }
}

TEST(CommandDecodeTest, TheFirstMoveThatRefusesEndsTheDecoding) {
  // StopAt counts calls, not bytes: x makes none, so 3 stops at the minus, the fourth byte.
  const struct {
    const char* Commands;
    int StopAt;
    const char* Calls;
  } rows[] = {
      {"F+x-[]F", 0, "F2 R90 R-90 S U F2"},
      {"F+x-[]F", 1, "F2"},
      {"F+x-[]F", 3, "F2 R90 R-90"},
      {"F+x-[]F", 5, "F2 R90 R-90 S U"},
      {"F+x-[]FF", 6, "F2 R90 R-90 S U F2"},
  };
  for (const auto& row : rows) {
    Recorder moves;
    moves.StopAt = row.StopAt;
    DecodeCommands(row.Commands, 2, 90, -90, moves);
    EXPECT_EQ(moves.Calls, row.Calls) << row.Commands << " stopped at " << row.StopAt;
  }
}

}  // namespace
}  // namespace cherepakha
