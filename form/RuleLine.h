#pragma once

// The pieces that a system file and the L-system dialog read alike: lines,
// a rule line "S=TEXT" and the number of rounds, with their mistakes in the
// window's words.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "LSystem.h"

namespace cherepakha {

// The lines of `text`, split at LF, a CR right before an LF dropped; a text
// that ends with LF has no empty line after it ("a\r\nb\n" is "a", "b").
std::vector<std::string_view> SplitLines(std::string_view text);

// Reads a rule "S=TEXT": S one byte, any byte, '=' included ("==F" rewrites
// '='), TEXT the rest byte for byte. Returns the rule, or the mistake without
// its place: "нужно «символ=замена»" for a line without a symbol and '=',
// "символ «XY» длиннее одного байта" when what stands before '=' is longer,
// and, when spaces or tabs make it longer, the text shown with them visible
// (VisibleBlanks): "«F␣»: слева от «=» должен быть один символ — лишний
// пробел?".
std::variant<LSystemRule, std::string> ParseRuleLine(std::string_view line);

// `text` with what a person cannot see made visible: a space as "␣", a tab
// as "⇥", any other control byte as \xNN. Other bytes pass through.
std::string VisibleBlanks(std::string_view text);

// Reads a number of rounds: decimal digits only, 0 to kMaxRounds.
std::optional<uint32_t> ParseRounds(std::string_view digits);

// The mistake of a number of rounds that ParseRounds refuses.
inline constexpr const char* kRoundsWanted = "нужно целое число от 0 до 100 000";

// Why ParseRounds refuses `text`, in words, ending with kRoundsWanted:
// "пусто, нужно целое число от 0 до 100 000", "«abc» — не число, нужно …",
// "-1 — меньше нуля, нужно …", "100001 — слишком много, нужно …".
std::string RoundsMistake(std::string_view text);

}  // namespace cherepakha
