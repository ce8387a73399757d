#pragma once

// How long each byte's expansion is after some number of rewrites, counted
// from the rules without building any text, and the other pieces that the
// streamed walk and reading an expansion by position share.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "LSystem.h"

namespace cherepakha {

inline constexpr uint64_t kSaturated = std::numeric_limits<uint64_t>::max();

// Wide enough to tell 2^64 - 1 from more: lengths capped at 2^64 fit.
__extension__ using WideLength = unsigned __int128;

// a + b and a * b, or the type's largest value when the true result is that
// or more.
template <typename Number>
Number SaturatingAdd(Number a, Number b) {
  Number sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? static_cast<Number>(~Number{0}) : sum;
}
template <typename Number>
Number SaturatingMultiply(Number a, Number b) {
  Number product = 0;
  return __builtin_mul_overflow(a, b, &product) ? static_cast<Number>(~Number{0}) : product;
}

// The rule each byte is rewritten by, nullptr for none; the last rule for a
// byte counts. A rule that gives the symbol back ("F=F") is no rule: walking
// it would cost a frame per rewrite for every such byte.
using RuleTable = std::array<const std::string*, 256>;
RuleTable MakeRuleTable(const LSystem& system);

// How many times each byte occurs in `text`, as (byte, count) pairs.
std::vector<std::pair<unsigned char, uint64_t>> ByteCounts(const std::string& text);

// The length of each byte's expansion after some number of rewrites.
template <typename Number>
using LengthsOf = std::array<Number, 256>;
using Lengths = LengthsOf<uint64_t>;

// The rules as byte counts, to take lengths one rewrite further at a cost
// that does not grow with the rules' lengths.
class LengthStep {
 public:
  explicit LengthStep(const RuleTable& rules);

  // The lengths one rewrite after `lengths`, none above `cap`.
  template <typename Number>
  LengthsOf<Number> Next(const LengthsOf<Number>& lengths, Number cap) const {
    LengthsOf<Number> next = lengths;
    for (const auto& [symbol, counts] : Rewrites_) {
      Number length = 0;
      for (const auto& [byte, count] : counts) {
        length = SaturatingAdd(length, SaturatingMultiply(static_cast<Number>(count), lengths[byte]));
      }
      next[symbol] = length < cap ? length : cap;
    }
    return next;
  }

 private:
  std::vector<std::pair<unsigned char, std::vector<std::pair<unsigned char, uint64_t>>>> Rewrites_;
};

// Copies from `at` up to `atEnd` into `out` up to `outEnd`, as much as fits,
// moving both on: how both walks copy a text that needs no more rewriting.
inline void CopyWhatFits(const char*& at, const char* atEnd, char*& out, char* outEnd) {
  const auto count = static_cast<std::size_t>(std::min(outEnd - out, atEnd - at));
  std::memcpy(out, at, count);
  out += count;
  at += count;
}

}  // namespace cherepakha
