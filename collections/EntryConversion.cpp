#include "EntryConversion.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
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
// A symbol with one rule, the usual case, keeps its text where the entry
// holds it: a collection may hold a hundred megabytes of rules, and each copy
// of them costs as much as reading them.
class JoinedRules {
 public:
  std::array<bool, 256> Has{};
  std::array<std::string_view, 256> Text;  // the entry's text, or Joined_'s
  std::vector<Byte> Order;  // the symbols in the order of their first rule

  // `entry` must outlive this.
  explicit JoinedRules(const CollectionEntry& entry) {
    // Sized first: a symbol may have a million rules, and growing its text
    // rule by rule would copy it over and over.
    std::array<std::size_t, 256> sizes{};
    std::array<std::size_t, 256> counts{};
    for (const EntryRule& rule : entry.Rules) {
      const auto symbol = static_cast<Byte>(rule.Symbol);
      sizes[symbol] += rule.Replacement.size();
      ++counts[symbol];
    }
    for (std::size_t symbol = 0; symbol < sizes.size(); ++symbol) {
      if (counts[symbol] > 1) Joined_[symbol].reserve(sizes[symbol]);
    }
    for (const EntryRule& rule : entry.Rules) {
      const auto symbol = static_cast<Byte>(rule.Symbol);
      if (!Has[symbol]) Order.push_back(symbol);
      Has[symbol] = true;
      if (counts[symbol] == 1) {
        Text[symbol] = rule.Replacement;
      } else {
        Joined_[symbol] += rule.Replacement;
      }
    }
    for (std::size_t symbol = 0; symbol < sizes.size(); ++symbol) {
      if (counts[symbol] > 1) Text[symbol] = Joined_[symbol];
    }
  }
  JoinedRules(const JoinedRules&) = delete;
  JoinedRules& operator=(const JoinedRules&) = delete;

  // What a symbol is rewritten as; itself without a rule.
  std::string_view Of(char symbol) const {
    const auto byte = static_cast<Byte>(symbol);
    return Has[byte] ? Text[byte] : std::string_view(&kEveryByte[byte], 1);
  }

 private:
  // Each byte once, for Of's view of a symbol without a rule.
  static constexpr std::array<char, 256> kEveryByte = [] {
    std::array<char, 256> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
    return bytes;
  }();

  // The texts of symbols with more than one rule, joined.
  std::array<std::string, 256> Joined_;
};

// The symbols that appear in some round: those of the axiom, and those of
// the rules of symbols that appear.
std::array<bool, 256> Reachable(std::string_view axiom, const JoinedRules& rules) {
  std::array<bool, 256> reached{};
  std::vector<Byte> pending;
  const auto reach = [&](std::string_view text) {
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
  Translation(const JoinedRules& rules, uint32_t divisions) : TurnAround_(divisions / 2, '+') {
    for (std::size_t byte = 0; byte < Kinds_.size(); ++byte) {
      const char c = static_cast<char>(byte);
      const bool ruled = rules.Has[byte];
      // A colour symbol that a rule rewrites is a variable, and so are the
      // digits after it.
      Kinds_[byte] = c == '|'                    ? Kind::TurnAround
                     : IsColour(c) && !ruled     ? Kind::Colour
                                                 : Kind::Symbol;
      SkippedAfterColour_[byte] = IsDigit(c) && !ruled;
      Symbols_[byte] = c == '+' ? '-' : c == '-' ? '+' : c == 'D' ? 'F' : c;
    }
  }

  std::string operator()(std::string_view text) const {
    // Written through a pointer into a buffer sized for the longest outcome,
    // then cut: a collection may hold a hundred megabytes, and appending a
    // byte at a time would test the room at every byte.
    const auto turnArounds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '|'));
    std::string out(text.size() + turnArounds * TurnAround_.size(), '\0');
    char* to = out.data();
    bool inColour = false;  // after a dropped colour symbol, among its digits
    for (const char c : text) {
      const auto byte = static_cast<Byte>(c);
      if (inColour && SkippedAfterColour_[byte]) continue;
      inColour = false;
      switch (Kinds_[byte]) {
        case Kind::Symbol: *to++ = Symbols_[byte]; break;
        case Kind::Colour: inColour = true; break;
        case Kind::TurnAround: to = std::copy(TurnAround_.begin(), TurnAround_.end(), to); break;
      }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
  }

  // One symbol's text; a symbol that a rule may name is always one byte.
  std::string Symbol(char c) const {
    if (c == '|') return TurnAround_;
    return std::string(1, Symbols_[static_cast<Byte>(c)]);
  }

 private:
  enum class Kind : uint8_t { Symbol, Colour, TurnAround };

  std::string TurnAround_;
  std::array<Kind, 256> Kinds_{};
  std::array<bool, 256> SkippedAfterColour_{};
  std::array<char, 256> Symbols_{};  // each byte as it is written here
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
  // Only a few bytes can be refused; the rest are passed over by a look-up.
  std::array<bool, 256> refusable{};
  for (const char c : std::string_view("GM!\\/@|")) refusable[static_cast<Byte>(c)] = true;
  uint64_t turnArounds = 0;
  for (const auto& [text, line] : texts) {
    for (const char c : *text) {
      if (!refusable[static_cast<Byte>(c)]) [[likely]] continue;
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
