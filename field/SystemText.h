#pragma once

// An L-system's expansion as the bytes a field shows, read by position and
// never built: a field can hold the dragon of four billion commands and
// show, walk and select it as if it were typed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "ExpansionText.h"
#include "LSystem.h"

namespace cherepakha {

// The expansion's bytes by position (see ExpansionText), with the last two
// blocks read kept: a field walks its text a byte at a time (characters,
// words, the run it lays out), and each block is then found once for
// thousands of bytes rather than once a byte.
class SystemText {
 public:
  explicit SystemText(const LSystemExpansion& expansion);

  const LSystemExpansion& Expansion() const { return Text_.Expansion(); }
  // The number of bytes, or 2^64 - 1 when that many or more.
  size_t Size() const { return Text_.Length(); }
  // How many of the bytes are not ASCII, counted from the rules as the
  // lengths are (saturated): a system whose axiom and rules are all ASCII
  // has none, without a walk.
  size_t NonAsciiBytes() const { return NonAscii_; }

  // The byte at `pos` < Size().
  char At(size_t pos) const;
  // Copies the bytes [pos, pos + length) out, both within the text.
  std::string Slice(size_t pos, size_t length) const;
  // Copies the bytes from `pos` into `buffer`, filling it unless the text
  // ends first; returns how many were copied.
  size_t Read(size_t pos, std::span<char> buffer) const { return Text_.Read(pos, buffer); }

 private:
  static constexpr size_t kBlockBytes = 4096;
  struct Block {
    // A multiple of kBlockBytes, or SIZE_MAX while nothing was read.
    size_t Start = SIZE_MAX;
    std::array<char, kBlockBytes> Bytes{};
  };

  ExpansionText Text_;
  size_t NonAscii_ = 0;
  mutable std::array<Block, 2> Blocks_;
  // The block read less recently, the one the next miss replaces.
  mutable size_t Older_ = 0;
};

}  // namespace cherepakha
