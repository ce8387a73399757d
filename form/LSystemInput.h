#pragma once

// What the L-system dialog's three inputs mean, and what it shows beside
// them, without the dialog: the window's dialog calls these as the person
// types, and tests check them without a screen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "LSystem.h"

namespace cherepakha {

// The dialog's inputs, in their tab order.
enum class LSystemInputField { Axiom, Rules, Rounds };

// The first mistake in the inputs: the input it is in, the line of the rules
// (1-based; 0 for the other inputs) and the text to show, whole
// ("Строка 2: нужно «символ=замена»").
struct LSystemInputError {
  LSystemInputField Field = LSystemInputField::Axiom;
  int Line = 0;
  std::string Message;
  bool operator==(const LSystemInputError&) const = default;
};

struct LSystemInputRead {
  LSystemExpansion Expansion;
  std::optional<LSystemInputError> Error;
};

// Reads "Аксиома" (one line, any bytes but LF), "Правила" (one rule S=TEXT a
// line as a system file's rule lines are read; a CR before LF dropped, lines
// of nothing but spaces and tabs skipped; a later rule for a symbol wins) and
// "Шагов" (decimal digits, 0 to 100 000). An empty axiom is an empty
// command string.
LSystemInputRead ReadLSystemInput(std::string_view axiom, std::string_view rules,
                                  std::string_view rounds);

// `count` with its digits grouped by threes with plain spaces:
// "4 294 967 294", "999", "1 000".
std::string GroupDigits(uint64_t count);

// The number of commands of an expansion as the dialog shows it: the digits
// grouped, or "больше 18 446 744 073 709 551 615" when it is more than 2^64 - 1.
std::string ExpansionCountText(const LSystemExpansion& expansion);

}  // namespace cherepakha
