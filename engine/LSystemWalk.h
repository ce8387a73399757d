#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "LSystem.h"

namespace cherepakha {

// The length of an expansion, counted per symbol and rewrite without
// building it, or UINT64_MAX when it is that long or longer.
uint64_t ExpansionLength(const LSystem& system, uint32_t iterations);

// Produces an expansion piece by piece, depth first: it keeps one frame per
// rewrite (the replacement being read at that depth and where), never the
// text, so memory stays at iterations frames whatever the length. The
// frames point into `system`, which must outlive the walk.
class LSystemWalk {
 public:
  LSystemWalk(const LSystem& system, uint32_t iterations);

  // Copies the next bytes of the expansion into `buffer`, filling it unless
  // the expansion ends first; returns how many were copied, 0 at the end.
  std::size_t Next(std::span<char> buffer);

 private:
  // A replacement being read: the next byte and the end.
  struct Frame {
    const char* At;
    const char* End;
  };

  static constexpr uint32_t kNeverEmpty = UINT32_MAX;

  uint32_t Iterations_;
  std::array<const std::string*, 256> Rules_{};
  // The fewest rewrites after which a symbol's expansion is empty, so the
  // walk can skip a symbol that will come to nothing instead of visiting
  // every frame under it.
  std::array<uint32_t, 256> EmptyAfter_{};
  // Stack_[d] is the text at depth d: the axiom at 0, a replacement below.
  std::vector<Frame> Stack_;
};

// The whole expansion as one string, for tests and benchmarks that want it
// held in memory. Throws std::length_error when it cannot be held.
std::string Expand(const LSystem& system, uint32_t iterations);

}  // namespace cherepakha
