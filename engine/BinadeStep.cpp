#include "BinadeStep.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cherepakha {

int64_t BinadeStep(uint32_t binade, Extended step) {
  // The reasoning below needs the x87's 64-bit significand.
  if constexpr (std::numeric_limits<Extended>::digits != 64) return kNoBinadeStep;
  if (!BinadeHasSteps(binade)) return kNoBinadeStep;
  const int exponent = static_cast<int>(binade & 0x7ff) - 1023;
  // A negative coordinate's magnitude grows by the step's negation.
  const Extended toMagnitude = (binade & 0x800) != 0 ? -step : step;
  // The sum's extended rounding, on the grid of 2^(exponent - 63) that
  // every sum in the binade shares, rounds the step alone onto that grid:
  // the coordinate is a whole number of 2^11 of its units and moves neither
  // the nearest points nor, at a tie, which of them is even.
  const Extended units = std::ldexp(toMagnitude, 63 - exponent);
  if (!(std::fabs(units) < 0x1p61L)) return kNoBinadeStep;
  const auto onGrid = static_cast<int64_t>(std::nearbyint(units));
  // The double's rounding then rounds that to whole 2^11 units, ties to
  // the even double; which one is even depends on the coordinate.
  const int64_t below = onGrid >> 11;
  const int64_t rest = onGrid & 2047;
  if (rest == 1024) return kNoBinadeStep;
  return below + (rest > 1024 ? 1 : 0);
}

BinadeSteps::BinadeSteps()
    : Steps_(kColumns), Rows_(std::size_t{1} << 12), NoRow_(std::make_unique<int64_t[]>(kColumns)) {
  std::fill_n(NoRow_.get(), kColumns, kNoBinadeStep);
}

void BinadeSteps::SetStep(std::size_t column, Extended step) {
  Steps_[column] = step;
  for (const auto& row : OwnRows_) row[column] = kUnknown;
}

const int64_t* BinadeSteps::MakeRow(uint64_t binade) {
  int64_t*& row = Rows_[binade];
  if (!BinadeHasSteps(binade) || OwnRows_.size() == kMostRows) {
    row = NoRow_.get();
  } else {
    OwnRows_.push_back(std::make_unique_for_overwrite<int64_t[]>(kColumns));
    row = OwnRows_.back().get();
    std::fill_n(row, kColumns, kUnknown);
  }
  return row;
}

uint64_t BinadeSteps::AddAcross(uint64_t bits, std::size_t column) {
  int64_t* const row = Rows_[bits >> 52];
  if (row[column] == kUnknown) {
    row[column] = BinadeStep(static_cast<uint32_t>(bits >> 52), Steps_[column]);
    const uint64_t sum = bits + static_cast<uint64_t>(row[column]);
    if (BinadeStepHolds(sum, BinadeLow(bits))) return sum;
  }
  return AddedInExtended(bits, Steps_[column]);
}

namespace {

// An entry that no heading matches: its key is the bits of a NaN, which a
// turtle's heading never is.
constexpr HeadingBinadeSteps::Entry kNoEntry{~uint64_t{0}, kNoBinadeStep};

}  // namespace

HeadingBinadeSteps::HeadingBinadeSteps()
    : Rows_(std::size_t{1} << 12), NoRow_(std::make_unique<Entry[]>(std::size_t{1} << kEntryBits)) {
  std::fill_n(NoRow_.get(), std::size_t{1} << kEntryBits, kNoEntry);
}

HeadingBinadeSteps::Entry* HeadingBinadeSteps::MakeRow(uint64_t binade) {
  Entry*& row = Rows_[binade];
  Placed_.push_back(static_cast<uint16_t>(binade));
  if (!BinadeHasSteps(binade) || RowsInUse_ == kMostRows) {
    row = NoRow_.get();
    return row;
  }
  if (RowsInUse_ == OwnRows_.size()) {
    OwnRows_.push_back(std::make_unique_for_overwrite<Entry[]>(std::size_t{1} << kEntryBits));
  }
  row = OwnRows_[RowsInUse_++].get();
  std::fill_n(row, std::size_t{1} << kEntryBits, kNoEntry);
  return row;
}

void HeadingBinadeSteps::Forget(uint64_t stepBits) {
  // Rows are made afresh as moves come to their binades again, so that a
  // change of step costs the rows used after it, not all those kept.
  StepBits_ = stepBits;
  for (const uint16_t binade : Placed_) Rows_[binade] = nullptr;
  Placed_.clear();
  RowsInUse_ = 0;
}

uint64_t HeadingBinadeSteps::AddAcross(uint64_t bits, Entry* row, uint64_t heading, Extended product) {
  Entry& entry = row[EntryOf(heading)];
  if (row != NoRow_.get()) {
    if (entry.Heading != heading) {
      entry = {heading, kUnknown};
    } else if (entry.Increment == kUnknown) {
      entry.Increment = BinadeStep(static_cast<uint32_t>(bits >> 52), product);
      const uint64_t sum = bits + static_cast<uint64_t>(entry.Increment);
      if (BinadeStepHolds(sum, BinadeLow(bits))) return sum;
    }
  }
  return AddedInExtended(bits, product);
}

}  // namespace cherepakha
