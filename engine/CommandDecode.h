#pragma once

// The command alphabet, read in one place: which byte of a command string is
// which move. The turtle's run and the step fit's passes both decode through
// it, each with moves of its own.

#include <string_view>

namespace cherepakha {

// Calls a move of `moves` for each command in `commands`, in order: "F" calls
// GoAhead(step), "+" TurnRight(angle), "-" TurnRight(left), "[" Save() and
// "]" Restore(). Every other byte is skipped, so UTF-8 text passes through
// harmlessly. Each move returns whether to go on; the first that returns
// false ends the decoding there, and the moves know why.
//
// `left` is -angle, which "-" turns right by, so turning left by the angle.
// The caller negates it once, outside its loop. The turtle's run, which is
// this loop with the moves inlined into it, keeps it in its closure beside
// the angle. As it stands, that run's machine code in the Release build
// (GCC 12) is the one it had with the loop written out in the run, but for
// the choice of stack slots; negating here, returning whether the decoding
// ended early, forcing the inlining (which the compiler does anyway) or
// dropping the `inline` (a hint GCC weighs) each changed it beyond that.
template <typename Moves>
inline void DecodeCommands(std::string_view commands, double step, double angle, double left,
                           Moves& moves) {
  for (const char command : commands) {
    bool goOn = true;
    switch (command) {
      case 'F': goOn = moves.GoAhead(step); break;
      case '+': goOn = moves.TurnRight(angle); break;
      case '-': goOn = moves.TurnRight(left); break;
      case '[': goOn = moves.Save(); break;
      case ']': goOn = moves.Restore(); break;
      default: break;
    }
    if (!goOn) [[unlikely]] {
      return;
    }
  }
}

}  // namespace cherepakha
