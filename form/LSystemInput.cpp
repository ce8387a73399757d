/*
 * Reads the three inputs in tab order and stops at the first mistake, so a bad axiom hides bad
 * rules until it is corrected. Separately, ExpansionCountText picks the count to show and
 * GroupDigits spaces it.
 */
#include "LSystemInput.h"

#include <utility>
#include <variant>

#include "LSystemWalk.h"
#include "RuleLine.h"

namespace cherepakha {

LSystemInputRead ReadLSystemInput(std::string_view axiom, std::string_view rules,
                                  std::string_view rounds) {
  LSystemInputRead read;
  const auto mistake = [&read](LSystemInputField field, int line, std::string message) {
    // Drops the axiom and rules read so far, so a failed read carries no partial system.
    read.Expansion = {};
    read.Error = LSystemInputError{field, line, std::move(message)};
    return read;
  };
  if (axiom.find('\n') != std::string_view::npos) {
    return mistake(LSystemInputField::Axiom, 0, "Аксиома: нужна одна строка");
  }
  read.Expansion.System.Axiom = axiom;
  int number = 0;
  for (const std::string_view line : SplitLines(rules)) {
    ++number;
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    std::variant<LSystemRule, std::string> rule = ParseRuleLine(line);
    if (auto* error = std::get_if<std::string>(&rule)) {
      return mistake(LSystemInputField::Rules, number,
                     "Строка " + std::to_string(number) + ": " + *error);
    }
    read.Expansion.System.Rules.push_back(std::move(std::get<LSystemRule>(rule)));
  }
  const std::optional<uint32_t> parsed = ParseRounds(rounds);
  if (!parsed) {
    return mistake(LSystemInputField::Rounds, 0, "Шагов: " + RoundsMistake(rounds));
  }
  read.Expansion.Rounds = *parsed;
  return read;
}

std::string GroupDigits(uint64_t count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A space goes in where a multiple of three digits remains: "1000" gets one at i = 1, and i !=
    // 0 keeps "999" from starting with one.
    if (i != 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
    grouped += digits[i];
  }
  return grouped;
}

std::string ExpansionCountText(const LSystemExpansion& expansion) {
  // Asked first, because a longer expansion has no length that fits the uint64_t GroupDigits
  // takes.
  if (ExpansionLongerThanMax(expansion.System, expansion.Rounds)) {
    return "больше " + GroupDigits(UINT64_MAX);
  }
  return GroupDigits(ExpansionLength(expansion.System, expansion.Rounds));
}

}  // namespace cherepakha
