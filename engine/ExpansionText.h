#pragma once

// An L-system's expansion read like a text, by position, without building
// it: a field can show any stretch of a dragon of four billion commands by
// reading only the bytes it shows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "LSystem.h"

namespace cherepakha {

// Keeps each rewritten symbol's expansion length for every round, and reads
// any range of the expansion by walking down the rounds to its first byte
// (one frame per round) and then forward as LSystemWalk does. A read of n
// bytes costs O(rounds + n) frames (plus a scan of the replacements on the
// way down); only chains of rules that each give one symbol ("A=B", "B=A")
// cost a frame per round for each byte they give.
//
// Positions are 64-bit: an expansion of 2^64 - 1 bytes or more reads as
// exactly 2^64 - 1 bytes long, its bytes below position 2^64 - 1 exact, the
// rest out of reach.
//
// Memory: 8 bytes per rewritten symbol per round, up to the round after which
// no length changes any more (every growing system saturates at 2^64 - 1
// within about 64 rounds; only systems that grow without bound but slowly,
// such as X=XF, keep a row for every round), plus 8 bytes per axiom byte.
// The dragon of 30 rounds keeps 31 rows of 2 lengths.
class ExpansionText {
 public:
  explicit ExpansionText(const LSystemExpansion& expansion);

  const LSystemExpansion& Expansion() const { return Expansion_; }

  // The number of bytes, or 2^64 - 1 when that many or more.
  uint64_t Length() const { return AxiomEnds_.empty() ? 0 : AxiomEnds_.back(); }

  // Copies the bytes from `position` on into `buffer`, filling it unless the
  // expansion ends first; returns how many were copied, 0 at or past the end.
  std::size_t Read(uint64_t position, std::span<char> buffer) const;

 private:
  // A text being read: the next byte, the end, and how many rewrites each
  // of its bytes is still to undergo.
  struct Frame {
    const char* At;
    const char* End;
    uint32_t Rounds;
  };

  // The length of `symbol`'s expansion after `rounds` rewrites, saturated.
  uint64_t LengthOf(unsigned char symbol, uint32_t rounds) const {
    if (!HasRule_[symbol]) return 1;
    const uint32_t row = rounds < Rows_ ? rounds : Rows_ - 1;
    return Table_[std::size_t{row} * RuleCount_ + Column_[symbol]];
  }

  // Walks down from the axiom to the byte at `position` (below Length()),
  // leaving on `stack` the frames that the forward walk goes on from.
  void Descend(uint64_t position, std::vector<Frame>& stack) const;

  LSystemExpansion Expansion_;
  // The rule for each byte; a rule that gives the byte back counts as none.
  std::array<std::string, 256> Replacements_;
  std::array<bool, 256> HasRule_{};
  // Table_[round * RuleCount_ + Column_[symbol]]: the rewritten symbols'
  // lengths for rounds 0 to Rows_ - 1; later rounds repeat the last row.
  std::array<uint16_t, 256> Column_{};
  std::size_t RuleCount_ = 0;
  uint32_t Rows_ = 0;
  std::vector<uint64_t> Table_;
  // AxiomEnds_[i]: where the expansion of the axiom's byte i ends, saturated.
  std::vector<uint64_t> AxiomEnds_;
};

}  // namespace cherepakha
