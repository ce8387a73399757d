#include "LSystemWalk.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace cherepakha {
namespace {

constexpr uint64_t kSaturated = std::numeric_limits<uint64_t>::max();

uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
  uint64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? kSaturated : sum;
}

uint64_t SaturatingMultiply(uint64_t a, uint64_t b) {
  uint64_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? kSaturated : product;
}

// How many times each byte occurs in `text`, as (byte, count) pairs.
std::vector<std::pair<unsigned char, uint64_t>> ByteCounts(const std::string& text) {
  std::array<uint64_t, 256> counts{};
  for (const char c : text) ++counts[static_cast<unsigned char>(c)];
  std::vector<std::pair<unsigned char, uint64_t>> pairs;
  for (std::size_t byte = 0; byte < counts.size(); ++byte) {
    if (counts[byte] != 0) pairs.emplace_back(static_cast<unsigned char>(byte), counts[byte]);
  }
  return pairs;
}

// The rule each byte is rewritten by, nullptr for none; the last rule for a
// byte counts. A rule that gives the symbol back ("F=F") is no rule: walking
// it would cost a frame per rewrite for every such byte.
std::array<const std::string*, 256> RuleTable(const LSystem& system) {
  std::array<const std::string*, 256> rules{};
  for (const LSystemRule& rule : system.Rules) {
    const bool same = rule.Replacement.size() == 1 && rule.Replacement[0] == rule.Symbol;
    rules[static_cast<unsigned char>(rule.Symbol)] = same ? nullptr : &rule.Replacement;
  }
  return rules;
}

// The length of each byte's expansion after some number of rewrites.
using Lengths = std::array<uint64_t, 256>;

// The rules as byte counts, to take lengths one rewrite further at a cost
// that does not grow with the rules' lengths.
class LengthStep {
 public:
  explicit LengthStep(const std::array<const std::string*, 256>& rules) {
    for (std::size_t byte = 0; byte < rules.size(); ++byte) {
      if (rules[byte] != nullptr) {
        Rewrites_.emplace_back(static_cast<unsigned char>(byte), ByteCounts(*rules[byte]));
      }
    }
  }

  // The lengths one rewrite after `lengths`, none above `cap`.
  Lengths Next(const Lengths& lengths, uint64_t cap) const {
    Lengths next = lengths;
    for (const auto& [symbol, counts] : Rewrites_) {
      uint64_t length = 0;
      for (const auto& [byte, count] : counts) {
        length = SaturatingAdd(length, SaturatingMultiply(count, lengths[byte]));
      }
      next[symbol] = std::min(length, cap);
    }
    return next;
  }

 private:
  std::vector<std::pair<unsigned char, std::vector<std::pair<unsigned char, uint64_t>>>> Rewrites_;
};

}  // namespace

uint64_t ExpansionLength(const LSystem& system, uint32_t iterations) {
  const LengthStep step(RuleTable(system));
  Lengths lengths;
  lengths.fill(1);
  for (uint32_t i = 0; i < iterations; ++i) {
    const Lengths next = step.Next(lengths, kSaturated);
    // Once a rewrite changes no length, none after it can.
    if (next == lengths) break;
    lengths = next;
  }
  uint64_t total = 0;
  for (const auto& [byte, count] : ByteCounts(system.Axiom)) {
    total = SaturatingAdd(total, SaturatingMultiply(count, lengths[byte]));
  }
  return total;
}

LSystemWalk::LSystemWalk(const LSystem& system, uint32_t iterations)
    : LSystemWalk(system, iterations, Blocks::Made) {}

LSystemWalk::LSystemWalk(const LSystem& system, uint32_t iterations, Blocks blocks)
    : Iterations_(iterations), Rules_(RuleTable(system)) {
  // A symbol erased by its rule is empty after one rewrite; one whose rule
  // holds only such symbols, after one more than the slowest of them. Each
  // round settles at least one more symbol, or none ever will.
  EmptyAfter_.fill(kNeverEmpty);
  for (int round = 0; round < 256; ++round) {
    bool changed = false;
    for (std::size_t symbol = 0; symbol < Rules_.size(); ++symbol) {
      const std::string* rule = Rules_[symbol];
      if (rule == nullptr || EmptyAfter_[symbol] != kNeverEmpty) continue;
      uint32_t slowest = 0;
      for (const char c : *rule) {
        slowest = std::max(slowest, EmptyAfter_[static_cast<unsigned char>(c)]);
      }
      if (slowest != kNeverEmpty) {
        EmptyAfter_[symbol] = slowest + 1;
        changed = true;
      }
    }
    if (!changed) break;
  }

  if (blocks == Blocks::Made) MakeBlocks(system);
  Stack_.reserve(std::size_t{iterations} + 1);
  Stack_.push_back(
      {system.Axiom.data(), system.Axiom.data() + system.Axiom.size(), iterations == 0});
}

void LSystemWalk::MakeBlocks(const LSystem& system) {
  // Copying a block of a kilobyte costs about what one frame does, so the
  // walk's own work all but vanishes beside the run; 256 of them stay small.
  constexpr uint64_t kBlockLimit = 1024;
  // Blocks only save time, so their search stops early on systems whose
  // lengths wander without settling.
  constexpr uint32_t kSearchLimit = 4096;

  // A symbol's block is its expansion after the most rewrites that keep it
  // within the limit, and no more than the walk's own iterations.
  const LengthStep step(Rules_);
  Lengths lengths;
  lengths.fill(1);
  for (uint32_t rewrites = 1; rewrites <= std::min(Iterations_, kSearchLimit); ++rewrites) {
    const Lengths next = step.Next(lengths, kBlockLimit + 1);
    const bool settled = next == lengths;
    bool fits = false;
    for (std::size_t symbol = 0; symbol < Rules_.size(); ++symbol) {
      if (Rules_[symbol] != nullptr && next[symbol] <= kBlockLimit) {
        // Settled lengths stay as they are for every rewrite after.
        BlockRewrites_[symbol] = settled ? Iterations_ : rewrites;
        fits = true;
      }
    }
    if (settled || !fits) break;
    lengths = next;
  }

  for (std::size_t symbol = 0; symbol < Rules_.size(); ++symbol) {
    if (BlockRewrites_[symbol] == 0) continue;
    const LSystem single{std::string(1, static_cast<char>(symbol)), system.Rules};
    LSystemWalk walk(single, BlockRewrites_[symbol], Blocks::None);
    Blocks_[symbol].resize(kBlockLimit);
    Blocks_[symbol].resize(walk.Next(Blocks_[symbol]));
  }
}

std::size_t LSystemWalk::Next(std::span<char> buffer) {
  char* out = buffer.data();
  char* const end = out + buffer.size();
  while (out != end && !Stack_.empty()) {
    Frame& top = Stack_.back();
    if (top.At == top.End) {
      Stack_.pop_back();
      continue;
    }
    if (top.Verbatim) {
      // Nearly all of a long expansion's bytes come from here.
      const auto count = static_cast<std::size_t>(std::min(end - out, top.End - top.At));
      std::memcpy(out, top.At, count);
      out += count;
      top.At += count;
      continue;
    }
    const auto symbol = static_cast<unsigned char>(*top.At++);
    const std::string* rule = Rules_[symbol];
    // The rewrites still to be applied to the symbol, 1 or more.
    const auto rewrites = Iterations_ - static_cast<uint32_t>(Stack_.size() - 1);
    // The room was reserved up front, so pushing moves no frame.
    if (rule == nullptr) {
      *out++ = static_cast<char>(symbol);
    } else if (rewrites >= EmptyAfter_[symbol]) {
      // It comes to nothing.
    } else if (rewrites == BlockRewrites_[symbol]) {
      const std::string& block = Blocks_[symbol];
      Stack_.push_back({block.data(), block.data() + block.size(), true});
    } else {
      Stack_.push_back({rule->data(), rule->data() + rule->size(), rewrites == 1});
    }
  }
  return static_cast<std::size_t>(out - buffer.data());
}

std::string Expand(const LSystem& system, uint32_t iterations) {
  const uint64_t length = ExpansionLength(system, iterations);
  std::string text;
  if (length >= text.max_size()) throw std::length_error("the expansion does not fit in memory");
  text.resize(static_cast<std::size_t>(length));
  LSystemWalk walk(system, iterations);
  text.resize(walk.Next(text));
  return text;
}

}  // namespace cherepakha
