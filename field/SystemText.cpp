#include "SystemText.h"

#include "LSystemLengths.h"

namespace cherepakha {

static_assert(sizeof(size_t) == sizeof(uint64_t), "positions in a field are 64-bit");

namespace {

// How many bytes of each symbol's expansion are not ASCII after the
// expansion's rounds: the lengths' recurrence, started from one for each
// non-ASCII byte and zero for the others; then summed over the axiom.
size_t CountNonAscii(const LSystemExpansion& expansion) {
  const LSystem& system = expansion.System;
  const auto ascii = [](const std::string& text) {
    for (const char c : text) {
      if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
  };
  bool allAscii = ascii(system.Axiom);
  for (const LSystemRule& rule : system.Rules) {
    allAscii = allAscii && ascii(rule.Replacement);
  }
  if (allAscii) return 0;

  const RuleTable rules = MakeRuleTable(system);
  const LengthStep step(rules);
  Lengths counts;
  for (size_t symbol = 0; symbol < counts.size(); ++symbol) counts[symbol] = symbol >= 0x80;
  for (uint32_t round = 0; round < expansion.Rounds; ++round) {
    const Lengths next = step.Next(counts, kSaturated);
    // Once a rewrite changes no count, none after it can.
    if (next == counts) break;
    counts = next;
  }
  uint64_t total = 0;
  for (const char c : system.Axiom) {
    total = SaturatingAdd(total, counts[static_cast<unsigned char>(c)]);
  }
  return total;
}

}  // namespace

SystemText::SystemText(const LSystemExpansion& expansion)
    : Text_(expansion), NonAscii_(CountNonAscii(expansion)) {}

char SystemText::At(size_t pos) const {
  const size_t start = pos - pos % kBlockBytes;
  for (size_t i = 0; i < Blocks_.size(); ++i) {
    if (Blocks_[i].Start == start) {
      Older_ = 1 - i;
      return Blocks_[i].Bytes[pos - start];
    }
  }
  Block& block = Blocks_[Older_];
  Text_.Read(start, block.Bytes);
  block.Start = start;
  Older_ = 1 - Older_;
  return block.Bytes[pos - start];
}

std::string SystemText::Slice(size_t pos, size_t length) const {
  std::string bytes(length, '\0');
  Text_.Read(pos, bytes);
  return bytes;
}

}  // namespace cherepakha
