#include "EntryConversion.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "AngleText.h"
#include "LSystemLengths.h"

namespace cherepakha {
namespace {

using Byte = unsigned char;

bool IsColour(char c) {
  return c == 'C' || c == '<' || c == '>';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The entry's rules, one per symbol, their texts concatenated in file order.
struct JoinedRules {
  std::array<bool, 256> Has{};
  std::array<std::string, 256> Text;
  std::vector<Byte> Order;  // the symbols in the order of their first rule

  explicit JoinedRules(const CollectionEntry& entry) {
    // Sized first: a symbol may have a million rules, and growing its text
    // rule by rule would copy it over and over.
    std::array<std::size_t, 256> sizes{};
    for (const EntryRule& rule : entry.Rules) {
      sizes[static_cast<Byte>(rule.Symbol)] += rule.Replacement.size();
    }
    for (std::size_t symbol = 0; symbol < sizes.size(); ++symbol) Text[symbol].reserve(sizes[symbol]);
    for (const EntryRule& rule : entry.Rules) {
      const auto symbol = static_cast<Byte>(rule.Symbol);
      if (!Has[symbol]) Order.push_back(symbol);
      Has[symbol] = true;
      Text[symbol] += rule.Replacement;
    }
  }

  // What a symbol is rewritten as; itself without a rule.
  std::string Of(char symbol) const {
    const auto byte = static_cast<Byte>(symbol);
    return Has[byte] ? Text[byte] : std::string(1, symbol);
  }
};

// The symbols that appear in some round: those of the axiom, and those of
// the rules of symbols that appear.
std::array<bool, 256> Reachable(const std::string& axiom, const JoinedRules& rules) {
  std::array<bool, 256> reached{};
  std::vector<Byte> pending;
  const auto reach = [&](const std::string& text) {
    for (const char c : text) {
      const auto byte = static_cast<Byte>(c);
      if (!reached[byte]) {
        reached[byte] = true;
        pending.push_back(byte);
      }
    }
  };
  reach(axiom);
  while (!pending.empty()) {
    const Byte symbol = pending.back();
    pending.pop_back();
    if (rules.Has[symbol]) reach(rules.Text[symbol]);
  }
  return reached;
}

// Reads the angle's text: decimal digits only, 1 to kMaxAngleDivisions.
std::optional<uint32_t> ParseDivisions(const std::string& text) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > kMaxAngleDivisions) return std::nullopt;
  }
  if (value == 0) return std::nullopt;
  return static_cast<uint32_t>(value);
}

// The refusal that a symbol of the format calls for at an angle of 360/N,
// or nullopt when the turtle can do what it means.
std::optional<RefusalKind> SymbolRefusal(char c, uint32_t divisions) {
  switch (c) {
    case 'G':
    case 'M': return RefusalKind::MoveWithoutDrawing;
    case '!': return RefusalKind::Reverse;
    case '\\':
    case '/': return RefusalKind::TurnByDegrees;
    case '@': return RefusalKind::ScaleStep;
    case '|':
      if (divisions % 2 != 0) return RefusalKind::OddTurnAround;
      return std::nullopt;
    default: return std::nullopt;
  }
}

// Rewrites a text of the format in this program's alphabet (see the header).
class Translation {
 public:
  Translation(const JoinedRules& rules, uint32_t divisions)
      : Rules_(rules), TurnAround_(divisions / 2, '+') {}

  std::string operator()(const std::string& text) const {
    std::string out;
    out.reserve(text.size());
    bool inColour = false;  // after a dropped colour symbol, among its digits
    for (const char c : text) {
      const bool ruled = Rules_.Has[static_cast<Byte>(c)];
      if (inColour && IsDigit(c) && !ruled) continue;
      inColour = false;
      if (IsColour(c) && !ruled) {
        inColour = true;
        continue;
      }
      // One byte at a time, as a collection may hold a hundred megabytes.
      switch (c) {
        case '+': out += '-'; break;
        case '-': out += '+'; break;
        case 'D': out += 'F'; break;
        case '|': out += TurnAround_; break;
        default: out += c; break;
      }
    }
    return out;
  }

  // One symbol's text; a symbol that a rule may name is always one byte.
  std::string Symbol(char c) const {
    switch (c) {
      case '+': return "-";
      case '-': return "+";
      case 'D': return "F";
      case '|': return TurnAround_;
      default: return std::string(1, c);
    }
  }

 private:
  const JoinedRules& Rules_;
  std::string TurnAround_;
};

EntryRefusal Refusal(RefusalKind kind, char symbol, int line, std::string angle = {}) {
  return EntryRefusal{kind, symbol, line, std::move(angle)};
}

}  // namespace

uint32_t OpeningRounds(const LSystem& system) {
  // Lengths are capped just past the limit, which is all that is asked, so
  // that the counting cannot overflow whatever the rules.
  constexpr uint64_t cap = kMaxOpeningCommands + 1;
  const RuleTable table = MakeRuleTable(system);
  const LengthStep step(table);
  const auto counts = ByteCounts(system.Axiom);
  Lengths lengths;
  lengths.fill(1);
  uint32_t best = 0;
  for (uint32_t rounds = 0; rounds <= kMaxOpeningRounds; ++rounds) {
    uint64_t total = 0;
    for (const auto& [byte, count] : counts) {
      total = SaturatingAdd(total, SaturatingMultiply(count, lengths[byte]));
    }
    if (total <= kMaxOpeningCommands) best = rounds;
    lengths = step.Next(lengths, cap);
  }
  return best;
}

EntryConversion ConvertEntry(const CollectionEntry& entry) {
  if (!entry.Axiom) return Refusal(RefusalKind::NoAxiom, 0, entry.Line);
  if (!entry.Angle) return Refusal(RefusalKind::NoAngle, 0, entry.Line);
  const std::optional<uint32_t> divisions = ParseDivisions(entry.Angle->Text);
  if (!divisions) return Refusal(RefusalKind::BadAngle, 0, entry.Angle->Line, entry.Angle->Text);

  const JoinedRules rules(entry);
  const std::string& axiom = entry.Axiom->Text;
  const std::array<bool, 256> reached = Reachable(axiom, rules);

  // The texts that can appear, in file order, each with its line.
  std::vector<std::pair<const std::string*, int>> texts = {{&axiom, entry.Axiom->Line}};
  for (const EntryRule& rule : entry.Rules) {
    if (reached[static_cast<Byte>(rule.Symbol)]) texts.emplace_back(&rule.Replacement, rule.Line);
  }
  uint64_t turnArounds = 0;
  for (const auto& [text, line] : texts) {
    for (const char c : *text) {
      if (const std::optional<RefusalKind> kind = SymbolRefusal(c, *divisions)) {
        return Refusal(*kind, c, line, entry.Angle->Text);
      }
      if (c == '|') ++turnArounds;
    }
  }
  const auto lineOfRule = [&entry](char symbol) {
    for (const EntryRule& rule : entry.Rules) {
      if (rule.Symbol == symbol) return rule.Line;
    }
    return entry.Line;
  };
  if (reached['|'] && rules.Has['|']) {
    return Refusal(RefusalKind::TurnAroundRewritten, '|', lineOfRule('|'), entry.Angle->Text);
  }
  if (turnArounds * (*divisions / 2) > kMaxTurnAroundBytes) {
    return Refusal(RefusalKind::TurnAroundTooLong, '|', entry.Angle->Line, entry.Angle->Text);
  }

  const Translation translate(rules, *divisions);
  // D becomes F, so the two must be rewritten alike wherever both appear.
  if (reached['D'] && reached['F'] && translate(rules.Of('D')) != translate(rules.Of('F'))) {
    return Refusal(RefusalKind::DrawsUnlikeF, 'D', lineOfRule(rules.Has['D'] ? 'D' : 'F'));
  }

  ConvertedEntry converted;
  LSystem& system = converted.Expansion.System;
  system.Axiom = translate(axiom);
  std::array<bool, 256> given{};
  for (const Byte symbol : rules.Order) {
    const char c = static_cast<char>(symbol);
    if (!reached[symbol]) continue;
    const std::string target = translate.Symbol(c);
    const auto targetByte = static_cast<Byte>(target[0]);
    // D's rule, when F has one too, is the same rule.
    if (std::exchange(given[targetByte], true)) continue;
    system.Rules.push_back(LSystemRule{target[0], translate(rules.Text[symbol])});
  }
  converted.Expansion.Rounds = OpeningRounds(system);
  converted.Angle = AngleText(*divisions);
  return converted;
}

}  // namespace cherepakha
