/*
 * Reduces an L-system's rules to a per-byte table and then to byte counts, so lengths can be
 * stepped without rereading rule text.
 */
#include "LSystemLengths.h"

namespace cherepakha {

RuleTable MakeRuleTable(const LSystem& system) {
  RuleTable rules{};
  for (const LSystemRule& rule : system.Rules) {
    const bool same = rule.Replacement.size() == 1 && rule.Replacement[0] == rule.Symbol;
    // Written even when nullptr, so a later F=F cancels an earlier F=FF; the pointers reach into
    // system, which must outlive the table.
    rules[static_cast<unsigned char>(rule.Symbol)] = same ? nullptr : &rule.Replacement;
  }
  return rules;
}

std::vector<std::pair<unsigned char, uint64_t>> ByteCounts(const std::string& text) {
  std::array<uint64_t, 256> counts{};
  for (const char c : text) ++counts[static_cast<unsigned char>(c)];
  std::vector<std::pair<unsigned char, uint64_t>> pairs;
  for (std::size_t byte = 0; byte < counts.size(); ++byte) {
    if (counts[byte] != 0) pairs.emplace_back(static_cast<unsigned char>(byte), counts[byte]);
  }
  return pairs;
}

LengthStep::LengthStep(const RuleTable& rules) {
  for (std::size_t byte = 0; byte < rules.size(); ++byte) {
    if (rules[byte] != nullptr) {
      // An erasing rule still gets an entry, with no counts, so Next sets its length to 0.
      Rewrites_.emplace_back(static_cast<unsigned char>(byte), ByteCounts(*rules[byte]));
    }
  }
}

}  // namespace cherepakha
