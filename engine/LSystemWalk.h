#pragma once

// Walking an L-system's expansion depth first, a piece at a time, and
// counting its length, without ever building it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "LSystem.h"

namespace cherepakha {

// The length of an expansion, counted per symbol and rewrite without
// building it, or UINT64_MAX when it is that long or longer.
uint64_t ExpansionLength(const LSystem& system, uint32_t rounds);

// Whether the expansion has more than 2^64 - 1 bytes, which ExpansionLength
// cannot tell from exactly that many.
bool ExpansionLongerThanMax(const LSystem& system, uint32_t rounds);

// Produces an expansion piece by piece, depth first: it keeps one frame per
// rewrite (the replacement being read at that depth and where), never the
// text, so memory stays at one frame per round whatever the length. The
// frames point into `system`, which must outlive the walk.
class LSystemWalk {
 public:
  LSystemWalk(const LSystem& system, uint32_t rounds);
  LSystemWalk(const LSystemWalk&) = delete;
  LSystemWalk& operator=(const LSystemWalk&) = delete;

  // Copies the next bytes of the expansion into `buffer`, filling it unless
  // the expansion ends first; returns how many were copied, 0 at the end.
  std::size_t Next(std::span<char> buffer);

  // The next part of the expansion: either bytes copied into `buffer`, as
  // Next copies them but stopping before a block, or, when a block comes
  // first, the block whole, which `block` then names (the symbol whose
  // expansion it is, and its text, which lives as long as the walk) and
  // which is passed over; `block` is left alone when bytes come. Returns
  // the bytes copied, 0 for a block or at the end. A run keeps what it makes
  // of a block, met again and again in a long expansion, by its index.
  struct Block {
    unsigned char Symbol = 0;
    // Below BlockCount(), and the same for every block of the same text.
    uint32_t Index = 0;
    std::string_view Text;
  };
  std::size_t NextPart(std::span<char> buffer, Block& block);

  // How many texts the walk's blocks are made of.
  std::size_t BlockCount() const { return BlockTexts_.size(); }

 private:
  // A text being read: the next byte and the end. A verbatim text is fully
  // rewritten already and is copied as it stands.
  struct Frame {
    const char* At;
    const char* End;
    bool Verbatim;
  };

  static constexpr uint32_t kNeverEmpty = UINT32_MAX;

  enum class Blocks { Made, None };
  LSystemWalk(const LSystem& system, uint32_t rounds, Blocks blocks);
  void MakeBlocks(const LSystem& system);

  uint32_t Rounds_;
  std::array<const std::string*, 256> Rules_{};
  // For each symbol, its expansions after BlockLeast_ to BlockRewrites_
  // rewrites, made once when they are short, so that the walk copies one
  // whole instead of walking the last levels frame by frame. The most
  // rewrites are where the walk from the axiom meets a symbol first; fewer
  // serve symbols that rules bring in further down. 0 rewrites: no block.
  std::array<uint32_t, 256> BlockLeast_{};
  std::array<uint32_t, 256> BlockRewrites_{};
  // The texts, a symbol's from its least rewrites up, from BlockFirst_ on.
  std::array<uint32_t, 256> BlockFirst_{};
  std::vector<std::string> BlockTexts_;
  bool IsBlock(unsigned char symbol, uint32_t rewrites) const {
    return rewrites >= BlockLeast_[symbol] && rewrites <= BlockRewrites_[symbol];
  }
  uint32_t BlockIndex(unsigned char symbol, uint32_t rewrites) const {
    return BlockFirst_[symbol] + (rewrites - BlockLeast_[symbol]);
  }
  // The fewest rewrites after which a symbol's expansion is empty, so the
  // walk can skip a symbol that will come to nothing instead of visiting
  // every frame under it.
  std::array<uint32_t, 256> EmptyAfter_{};
  // Stack_[d] is the text at depth d: the axiom at 0, a replacement or a
  // block below.
  std::vector<Frame> Stack_;
};

// The whole expansion as one string, for tests and benchmarks that want it
// held in memory. Throws std::length_error when it cannot be held.
std::string Expand(const LSystem& system, uint32_t rounds);

}  // namespace cherepakha
