#pragma once

// A move adds its step, an extended number, to a double coordinate and
// stores the sum as a double: two roundings, to 64 bits and then to 53. On
// the x87 that is a store and a load back on every move, and a drawing's
// moves wait on them one after another. Within one binade of coordinates it
// is much less: where coordinate and sum share a binade (the same sign and
// exponent), both roundings fall on that binade's grids, and since every
// coordinate there is a whole number of its 53-bit grid, the sum's
// roundings do not depend on which coordinate it is. The move then adds the
// same whole number to the bits of every coordinate of the binade, and an
// integer addition is all a move's chain has to wait on.
//
// Where the sum leaves the binade, or the binade's number cannot be known
// beforehand (a tie at the 53-bit grid, settled by the coordinate's last
// bit), the move adds in extended precision as before.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Extended.h"

namespace cherepakha {

// What adding `step` does to the bits of a double of the binade `binade`
// (its top 12 bits: sign and exponent) whose sum stays in that binade and
// away from its ends: they grow by the number returned. kNoBinadeStep where
// no such number exists: zero and denormal binades, steps too large beside
// the binade, and ties.
inline constexpr int64_t kNoBinadeStep = int64_t{1} << 62;
int64_t BinadeStep(uint32_t binade, Extended step);

// The bits `bits` become when `step` is added as a move adds it: when
// `increment` is BinadeStep(bits >> 52, step), bits + increment wherever
// BinadeStepHolds says so, and the extended addition's own result always.
inline uint64_t AddedInExtended(uint64_t bits, Extended step) {
  return std::bit_cast<uint64_t>(static_cast<double>(std::bit_cast<double>(bits) + step));
}

// Whether `sum`, the bits of a double grown by its binade's number, is the
// move's result: it lies in the binade whose lowest bits are `low` - 1,
// neither on its first two doubles nor on its last two, which is where the
// exact sum stays in that binade too.
inline constexpr uint64_t kBinadeInterior = (uint64_t{1} << 52) - 2;
inline bool BinadeStepHolds(uint64_t sum, uint64_t low) {
  return sum - low < kBinadeInterior;
}

// The `low` BinadeStepHolds takes for the binade of the double `bits`.
inline uint64_t BinadeLow(uint64_t bits) {
  return ((bits >> 52) << 52) + 1;
}

// Whether the binade `binade` (a double's top 12 bits) can have numbers at
// all: not that of zero and the denormals, nor that of the infinities.
inline bool BinadeHasSteps(uint64_t binade) {
  const uint64_t exponentField = binade & 0x7ff;
  return exponentField != 0 && exponentField != 0x7ff;
}

// The numbers of one axis's steps for every binade its coordinate visits,
// a row per binade and a column per step; a column is given its step by
// SetStep, and an entry is worked out when a move first needs it.
class BinadeSteps {
 public:
  // Columns: step slots. Rows: at most kMostRows binades have their own;
  // every other binade moves in extended precision.
  static constexpr std::size_t kColumns = 512;
  static constexpr std::size_t kMostRows = 256;

  BinadeSteps();
  BinadeSteps(const BinadeSteps&) = delete;
  BinadeSteps& operator=(const BinadeSteps&) = delete;

  // Where a coordinate stands: its bits, its binade's row and the lowest
  // bits a sum may take there (BinadeStepHolds).
  struct Cursor {
    uint64_t Bits;
    const int64_t* Row;
    uint64_t Low;
  };

  Cursor At(double coordinate) { return CursorAt(std::bit_cast<uint64_t>(coordinate)); }
  Cursor CursorAt(uint64_t bits) { return {bits, RowOf(bits), BinadeLow(bits)}; }
  // A cursor on `bits`, a coordinate of the binade of `row`.
  static Cursor CursorOn(uint64_t bits, const int64_t* row) { return {bits, row, BinadeLow(bits)}; }

  // A row that holds for every binade: each of its moves adds in extended
  // precision.
  const int64_t* AnyBinadeRow() const { return NoRow_.get(); }

  // Gives column `column` the step `step`, forgetting what it held.
  void SetStep(std::size_t column, Extended step);

  // Adds column `column`'s step to the coordinate under `cursor`, exactly
  // as a move does.
  void Add(Cursor& cursor, std::size_t column) {
    const uint64_t sum = cursor.Bits + static_cast<uint64_t>(cursor.Row[column]);
    if (BinadeStepHolds(sum, cursor.Low)) [[likely]] {
      cursor.Bits = sum;
    } else {
      cursor = CursorAt(AddAcross(cursor.Bits, column));
    }
  }

 private:
  // The entry of a step not yet worked out for a row: like kNoBinadeStep,
  // it never holds.
  static constexpr int64_t kUnknown = kNoBinadeStep + (int64_t{1} << 60);

  const int64_t* RowOf(uint64_t bits) {
    const int64_t* row = Rows_[bits >> 52];
    return row != nullptr ? row : MakeRow(bits >> 52);
  }
  const int64_t* MakeRow(uint64_t binade);
  // The sum where the binade's number does not hold, or is not known yet.
  uint64_t AddAcross(uint64_t bits, std::size_t column);

  std::vector<Extended> Steps_;
  // Each binade's row, or nullptr before it is visited.
  std::vector<int64_t*> Rows_;
  std::vector<std::unique_ptr<int64_t[]>> OwnRows_;
  // The row of binades without their own: kNoBinadeStep throughout.
  std::unique_ptr<int64_t[]> NoRow_;
};

// The binade numbers of a turtle's steps for moves that look their heading
// up as they go (an interpreter of bytes), rather than know it beforehand:
// per binade a row of entries, each for the heading whose bits it holds,
// found by a hash of those bits and taken over by the next heading that
// hashes there. An entry's number is worked out the second time its
// heading steps from its binade, so that headings met once, as on a slow
// curve, cost a store and no more.
class HeadingBinadeSteps {
 public:
  struct Entry {
    uint64_t Heading;
    int64_t Increment;
  };
  static constexpr std::size_t kEntryBits = 9;
  static constexpr std::size_t kMostRows = 128;

  HeadingBinadeSteps();
  // A fresh table: what it holds is worked out again as it is needed.
  HeadingBinadeSteps(const HeadingBinadeSteps&) : HeadingBinadeSteps() {}
  HeadingBinadeSteps& operator=(const HeadingBinadeSteps&) { return *this; }

  static std::size_t EntryOf(uint64_t heading) {
    return static_cast<std::size_t>((heading * 0x9e3779b97f4a7c15u) >> (64 - kEntryBits));
  }

  // The row of the binade of the coordinate `bits`.
  Entry* RowOf(uint64_t bits) {
    Entry* row = Rows_[bits >> 52];
    return row != nullptr ? row : MakeRow(bits >> 52);
  }

  // Forgets every number unless they were for `step`.
  void ForStep(double step) {
    if (std::bit_cast<uint64_t>(step) != StepBits_) Forget(std::bit_cast<uint64_t>(step));
  }

  // The bits the coordinate `bits`, of the binade of `row`, becomes when
  // `product` (the step along its axis for the heading `heading`) is added,
  // when the entry's number does not hold or is not known.
  uint64_t AddAcross(uint64_t bits, Entry* row, uint64_t heading, Extended product);

 private:
  static constexpr int64_t kUnknown = kNoBinadeStep + (int64_t{1} << 60);
  Entry* MakeRow(uint64_t binade);
  void Forget(uint64_t stepBits);

  std::vector<Entry*> Rows_;
  // The binades given a row since the step was last changed, which is all
  // that forgetting has to undo; the rows themselves are kept, and the
  // first RowsInUse_ are in use.
  std::vector<uint16_t> Placed_;
  std::vector<std::unique_ptr<Entry[]>> OwnRows_;
  std::size_t RowsInUse_ = 0;
  // The row of binades without their own, whose entries never hold.
  std::unique_ptr<Entry[]> NoRow_;
  uint64_t StepBits_ = 0;
};

}  // namespace cherepakha
