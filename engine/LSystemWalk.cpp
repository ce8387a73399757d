#include "LSystemWalk.h"

#include <algorithm>
#include <stdexcept>

#include "LSystemLengths.h"

namespace cherepakha {

namespace {

// The expansion's length, or `cap` when it is that long or longer.
template <typename Number>
Number CappedLength(const LSystem& system, uint32_t rounds, Number cap) {
  const LengthStep step(MakeRuleTable(system));
  LengthsOf<Number> lengths;
  lengths.fill(1);
  for (uint32_t i = 0; i < rounds; ++i) {
    const LengthsOf<Number> next = step.Next(lengths, cap);
    // Once a rewrite changes no length, none after it can.
    if (next == lengths) break;
    lengths = next;
  }
  Number total = 0;
  for (const auto& [byte, count] : ByteCounts(system.Axiom)) {
    total = SaturatingAdd(total, SaturatingMultiply(static_cast<Number>(count), lengths[byte]));
  }
  return total < cap ? total : cap;
}

}  // namespace

uint64_t ExpansionLength(const LSystem& system, uint32_t rounds) {
  return CappedLength(system, rounds, kSaturated);
}

bool ExpansionLongerThanMax(const LSystem& system, uint32_t rounds) {
  return CappedLength(system, rounds, WideLength{1} << 64) > kSaturated;
}

LSystemWalk::LSystemWalk(const LSystem& system, uint32_t rounds)
    : LSystemWalk(system, rounds, Blocks::Made) {}

LSystemWalk::LSystemWalk(const LSystem& system, uint32_t rounds, Blocks blocks)
    : Rounds_(rounds), Rules_(MakeRuleTable(system)) {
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
  Stack_.reserve(std::size_t{rounds} + 1);
  Stack_.push_back({system.Axiom.data(), system.Axiom.data() + system.Axiom.size(), rounds == 0});
}

void LSystemWalk::MakeBlocks(const LSystem& system) {
  // A block is compiled once and played wherever it comes, so the longer
  // the better: between blocks the bytes run one part at a time, each part
  // paying a run's start. A run keeps the blocks' texts and what it
  // compiles of them, four bytes an event, so all the texts together stay
  // within kBlockBudget. Blocks shorter than kBlockLeast cost more to start
  // than their bytes do to run, but for a symbol's deepest, which takes
  // over the walk's last levels.
  constexpr uint64_t kBlockLimit = 16384;
  constexpr uint64_t kBlockLeast = 64;
  constexpr uint64_t kBlockBudget = uint64_t{1} << 19;
  constexpr uint32_t kMostDepths = 8;
  // Blocks only save time, so their search stops early on systems whose
  // lengths wander without settling.
  constexpr uint32_t kSearchLimit = 4096;

  // A symbol's blocks are its expansions after the most rewrites that keep
  // it within the limit, and no more than the walk's own rounds, and after
  // each fewer, while they stay at kBlockLeast or longer, up to kMostDepths.
  const LengthStep step(Rules_);
  Lengths lengths;
  lengths.fill(1);
  // Where each symbol's latest run of rewrites within both bounds began,
  // and its lengths after its latest kMostDepths rewrites that fit the
  // limit, by the rewrites modulo kMostDepths.
  std::array<uint32_t, 256> runStart{};
  std::array<std::array<uint64_t, kMostDepths>, 256> depthLengths{};
  for (uint32_t rewrites = 1; rewrites <= std::min(Rounds_, kSearchLimit); ++rewrites) {
    const Lengths next = step.Next(lengths, kBlockLimit + 1);
    const bool settled = next == lengths;
    bool fits = false;
    for (std::size_t symbol = 0; symbol < Rules_.size(); ++symbol) {
      if (Rules_[symbol] == nullptr) continue;
      const bool inBounds = next[symbol] >= kBlockLeast && next[symbol] <= kBlockLimit;
      if (!inBounds) {
        runStart[symbol] = 0;
      } else if (runStart[symbol] == 0) {
        runStart[symbol] = rewrites;
      }
      if (next[symbol] <= kBlockLimit) {
        // Settled lengths stay as they are for every rewrite after: one
        // block, where the axiom's symbols stand.
        const uint32_t most = settled ? Rounds_ : rewrites;
        BlockRewrites_[symbol] = most;
        BlockLeast_[symbol] =
            settled || runStart[symbol] == 0
                ? most
                : std::max(runStart[symbol], rewrites > kMostDepths ? rewrites - (kMostDepths - 1) : 1);
        depthLengths[symbol][most % kMostDepths] = next[symbol];
        fits = true;
      }
    }
    if (settled || !fits) break;
    lengths = next;
  }

  // The budget goes first to each symbol's deepest block, then to the
  // others, deepest first; a symbol whose deepest does not fit has none.
  uint64_t budget = kBlockBudget;
  for (std::size_t symbol = 0; symbol < Rules_.size(); ++symbol) {
    const uint64_t length = depthLengths[symbol][BlockRewrites_[symbol] % kMostDepths];
    if (BlockRewrites_[symbol] == 0) continue;
    if (length > budget) {
      BlockRewrites_[symbol] = 0;
      BlockLeast_[symbol] = 0;
    } else {
      budget -= length;
    }
  }
  for (std::size_t symbol = 0; symbol < Rules_.size(); ++symbol) {
    if (BlockRewrites_[symbol] == 0) continue;
    for (uint32_t rewrites = BlockRewrites_[symbol]; rewrites-- > BlockLeast_[symbol];) {
      const uint64_t length = depthLengths[symbol][rewrites % kMostDepths];
      if (length > budget) {
        BlockLeast_[symbol] = rewrites + 1;
        break;
      }
      budget -= length;
    }
  }

  std::string text(kBlockLimit, '\0');
  for (std::size_t symbol = 0; symbol < Rules_.size(); ++symbol) {
    if (BlockRewrites_[symbol] == 0) continue;
    BlockFirst_[symbol] = static_cast<uint32_t>(BlockTexts_.size());
    const LSystem single{std::string(1, static_cast<char>(symbol)), system.Rules};
    for (uint32_t rewrites = BlockLeast_[symbol]; rewrites <= BlockRewrites_[symbol]; ++rewrites) {
      LSystemWalk walk(single, rewrites, Blocks::None);
      BlockTexts_.emplace_back(text.data(), walk.Next(text));
    }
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
      CopyWhatFits(top.At, top.End, out, end);
      continue;
    }
    const auto symbol = static_cast<unsigned char>(*top.At++);
    const std::string* rule = Rules_[symbol];
    // The rewrites still to be applied to the symbol, 1 or more.
    const auto rewrites = Rounds_ - static_cast<uint32_t>(Stack_.size() - 1);
    // The room was reserved up front, so pushing moves no frame.
    if (rule == nullptr) {
      *out++ = static_cast<char>(symbol);
    } else if (rewrites >= EmptyAfter_[symbol]) {
      // It comes to nothing.
    } else if (IsBlock(symbol, rewrites)) {
      const std::string& block = BlockTexts_[BlockIndex(symbol, rewrites)];
      Stack_.push_back({block.data(), block.data() + block.size(), true});
    } else {
      Stack_.push_back({rule->data(), rule->data() + rule->size(), rewrites == 1});
    }
  }
  return static_cast<std::size_t>(out - buffer.data());
}

std::size_t LSystemWalk::NextPart(std::span<char> buffer, Block& block) {
  char* out = buffer.data();
  char* const end = out + buffer.size();
  while (out != end && !Stack_.empty()) {
    Frame& top = Stack_.back();
    if (top.At == top.End) {
      Stack_.pop_back();
      continue;
    }
    if (top.Verbatim) {
      CopyWhatFits(top.At, top.End, out, end);
      continue;
    }
    const auto symbol = static_cast<unsigned char>(*top.At);
    const std::string* rule = Rules_[symbol];
    const auto rewrites = Rounds_ - static_cast<uint32_t>(Stack_.size() - 1);
    if (rule != nullptr && rewrites < EmptyAfter_[symbol] && IsBlock(symbol, rewrites)) {
      // Bytes already copied go first; the block comes whole at the next call.
      if (out != buffer.data()) break;
      ++top.At;
      const uint32_t index = BlockIndex(symbol, rewrites);
      block = {symbol, index, BlockTexts_[index]};
      return 0;
    }
    ++top.At;
    if (rule == nullptr) {
      *out++ = static_cast<char>(symbol);
    } else if (rewrites >= EmptyAfter_[symbol]) {
      // It comes to nothing.
    } else {
      Stack_.push_back({rule->data(), rule->data() + rule->size(), rewrites == 1});
    }
  }
  return static_cast<std::size_t>(out - buffer.data());
}

std::string Expand(const LSystem& system, uint32_t rounds) {
  const uint64_t length = ExpansionLength(system, rounds);
  std::string text;
  if (length >= text.max_size()) throw std::length_error("the expansion does not fit in memory");
  text.resize(static_cast<std::size_t>(length));
  LSystemWalk walk(system, rounds);
  text.resize(walk.Next(text));
  return text;
}

}  // namespace cherepakha
