/*
 * Serves byte ranges of an L-system's expansion from a table of lengths instead of building the
 * text. The constructor fills the table round by round, then sums its lengths into the ends of the
 * axiom bytes' expansions. Read has Descend turn a position into a stack of frames, then goes on
 * depth first from there. The stack belongs to the call, so reading changes no member.
 */
#include "ExpansionText.h"

#include <algorithm>

#include "LSystemLengths.h"

namespace cherepakha {

ExpansionText::ExpansionText(const LSystemExpansion& expansion) : Expansion_(expansion) {
  const RuleTable rules = MakeRuleTable(Expansion_.System);
  for (std::size_t symbol = 0; symbol < rules.size(); ++symbol) {
    if (rules[symbol] == nullptr) continue;
    Replacements_[symbol] = *rules[symbol];
    HasRule_[symbol] = true;
    Column_[symbol] = static_cast<uint16_t>(RuleCount_++);
  }

  const LengthStep step(rules);
  Lengths lengths;
  lengths.fill(1);
  const auto keep = [&](const Lengths& row) {
    for (std::size_t symbol = 0; symbol < rules.size(); ++symbol) {
      if (HasRule_[symbol]) Table_.push_back(row[symbol]);
    }
    ++Rows_;
  };
  // Row 0 is all ones: with no rewrites left, a byte stands for itself.
  keep(lengths);
  for (uint32_t round = 1; round <= Expansion_.Rounds; ++round) {
    const Lengths next = step.Next(lengths, kSaturated);
    // Once a rewrite changes no length, none after it can.
    if (next == lengths) break;
    keep(next);
    lengths = next;
  }
  Table_.shrink_to_fit();

  AxiomEnds_.reserve(Expansion_.System.Axiom.size());
  uint64_t end = 0;
  for (const char c : Expansion_.System.Axiom) {
    end = SaturatingAdd(end, LengthOf(static_cast<unsigned char>(c), Expansion_.Rounds));
    AxiomEnds_.push_back(end);
  }
}

void ExpansionText::Descend(uint64_t position, std::vector<Frame>& stack) const {
  const std::string& axiom = Expansion_.System.Axiom;
  // The first axiom byte whose expansion ends after `position`. Saturated
  // ends are past every position below 2^64 - 1, as the true ones are.
  const auto found = std::upper_bound(AxiomEnds_.begin(), AxiomEnds_.end(), position);
  const auto index = static_cast<std::size_t>(found - AxiomEnds_.begin());
  // With F=FF, axiom "F" and 3 rounds, position 5 starts as offset 5. The halves of 4 leave 1 in
  // the second, the first pair of 2 holds it, and its second byte is the one sought.
  uint64_t offset = position - (index == 0 ? 0 : AxiomEnds_[index - 1]);
  stack.push_back({axiom.data() + index, axiom.data() + axiom.size(), Expansion_.Rounds});

  // Invariant: the top frame's next byte is the symbol whose expansion holds
  // the byte sought, `offset` bytes into it.
  for (;;) {
    Frame& top = stack.back();
    const auto symbol = static_cast<unsigned char>(*top.At);
    if (top.Rounds == 0 || !HasRule_[symbol]) return;
    // Steps past the symbol now, so that this frame resumes after it once the replacement's frame
    // is used up.
    ++top.At;
    const std::string& replacement = Replacements_[symbol];
    const uint32_t rounds = top.Rounds - 1;
    const char* at = replacement.data();
    // Needs no end test: the replacement's lengths add up to the symbol's own, which exceeds
    // `offset`. Symbols that expand to nothing are passed over.
    for (;; ++at) {
      const uint64_t length = LengthOf(static_cast<unsigned char>(*at), rounds);
      if (offset < length) break;
      offset -= length;
    }
    stack.push_back({at, replacement.data() + replacement.size(), rounds});
  }
}

std::size_t ExpansionText::Read(uint64_t position, std::span<char> buffer) const {
  if (position >= Length() || buffer.empty()) return 0;
  const uint64_t left = Length() - position;
  const std::size_t wanted = left < buffer.size() ? static_cast<std::size_t>(left) : buffer.size();

  std::vector<Frame> stack;
  Descend(position, stack);
  char* out = buffer.data();
  char* const end = out + wanted;
  while (out != end) {
    Frame& top = stack.back();
    // The stack cannot run empty here, as `wanted` never exceeds the bytes left.
    if (top.At == top.End) {
      stack.pop_back();
      continue;
    }
    if (top.Rounds == 0) {
      CopyWhatFits(top.At, top.End, out, end);
      continue;
    }
    const auto symbol = static_cast<unsigned char>(*top.At++);
    if (!HasRule_[symbol]) {
      *out++ = static_cast<char>(symbol);
    } else if (LengthOf(symbol, top.Rounds) != 0) {
      const std::string& replacement = Replacements_[symbol];
      const uint32_t rounds = top.Rounds - 1;
      stack.push_back({replacement.data(), replacement.data() + replacement.size(), rounds});
    }
  }
  return wanted;
}

}  // namespace cherepakha
