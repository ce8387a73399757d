#pragma once

// One entry of a ".l" collection as this program's L-system, exactly, or
// the reason it cannot be: the turtle here knows F, +, -, [ and ] only.
//
// The format's "+" turns left and ours turns right, so the two are swapped
// and the picture turns as the file means it on the screen. "D" draws as "F"
// does and becomes "F". "|" turns about: N/2 turns when the angle is 360/N
// with N even. The colour symbols C, < and > are dropped with the digits
// after them, the surface being black and white. Several rules for a symbol
// are one rule, their texts concatenated in file order, and an empty rule
// erases its symbol. Every other symbol stays what it is, a variable that
// draws nothing. Only what the axiom can reach through the rules is looked
// at: a rule for a symbol that never appears is left out.

#include <cstdint>
#include <string>
#include <variant>

#include "CollectionRead.h"
#include "LSystem.h"

namespace cherepakha {

// The most commands an entry's expansion may have at the round count it
// opens with, and the most rounds it opens with.
inline constexpr uint64_t kMaxOpeningCommands = 1000000;
inline constexpr uint32_t kMaxOpeningRounds = 20;
// The finest angle an entry may ask for: a millionth of a full turn.
inline constexpr uint32_t kMaxAngleDivisions = 1000000;
// The most bytes that turning "|" into N/2 turns may add to an entry.
inline constexpr uint64_t kMaxTurnAroundBytes = 16u << 20;

// Why an entry cannot be drawn here, without words (the words are
// files/CollectionMessages').
enum class RefusalKind {
  NoAxiom,              // no "Axiom" line
  NoAngle,              // no "Angle" line
  BadAngle,             // an angle that is not a whole number from 1 to kMaxAngleDivisions
  MoveWithoutDrawing,   // G or M
  Reverse,              // '!', which swaps the turns
  TurnByDegrees,        // '\' or '/' with their degrees
  ScaleStep,            // '@', which scales the step
  OddTurnAround,        // '|' when N is odd: no whole number of turns makes 180 degrees
  TurnAroundRewritten,  // '|' with a rule of its own, which N/2 turns cannot keep
  TurnAroundTooLong,    // '|' as N/2 turns would add more than kMaxTurnAroundBytes
  DrawsUnlikeF,         // D and F both appear but are rewritten differently
};

struct EntryRefusal {
  RefusalKind Kind = RefusalKind::NoAxiom;
  char Symbol = 0;    // the symbol to blame, when there is one
  int Line = 0;       // where it stands (the entry's own line when nowhere)
  std::string Angle;  // the angle's text, for BadAngle and the turn-about refusals
  bool operator==(const EntryRefusal&) const = default;
};

// An entry as this program draws it: the system with the round count it
// opens with, and the angle field's text (AngleText of N).
struct ConvertedEntry {
  LSystemExpansion Expansion;
  std::string Angle;
  bool operator==(const ConvertedEntry&) const = default;
};

using EntryConversion = std::variant<ConvertedEntry, EntryRefusal>;

// Converts `entry`. The round count is the largest from 0 to
// kMaxOpeningRounds whose expansion has at most kMaxOpeningCommands commands
// (0 when none has).
EntryConversion ConvertEntry(const CollectionEntry& entry);

// The largest round count from 0 to kMaxOpeningRounds at which `system`'s
// expansion has at most kMaxOpeningCommands commands; 0 when none.
uint32_t OpeningRounds(const LSystem& system);

}  // namespace cherepakha
