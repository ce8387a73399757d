#pragma once

// A heading's radians, cosine and sine, kept for the headings met lately so
// that the processor's sine and cosine run once per heading, not once per move.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "Extended.h"

namespace cherepakha {

// A heading in degrees as extended radians: d * pi / 180, multiplied first.
inline Extended Radians(double degrees) {
  return Extended(degrees) * kPi / 180;
}

// The cosine and sine of a heading, as a forward move uses them.
struct Direction {
  Extended Cos = 1;
  Extended Sin = 0;
};

// Cosine and sine of the headings met lately, so that FSINCOS runs once per
// heading rather than once per move. L-system strings turn at almost
// every step but revisit a few dozen headings millions of times.
//
// The two results depend on the heading's 64 bits alone, so a heading is
// looked up by its bits: -0 and +0, whose sines differ in sign, are two
// headings. The table is direct-mapped, a slot per hash of the bits, and a
// heading that meets another in its slot takes it over; a string that turns
// to a new heading at every step pays one multiply and one compare more than
// computing each time.
//
// The slots come zeroed from calloc and are not filled beforehand: every
// start of the renderer makes a table, and filling its 48 pages would cost a
// short drawing more than the few pages of slots its headings use. A slot
// keeps its heading's bits inverted, so a zeroed slot holds the heading whose
// bits are all ones, a NaN, which a turtle's heading never is.
class HeadingTable {
 public:
  static constexpr int kSlotBits = 12;

  HeadingTable() : Slots_(ZeroedSlots()) {}
  HeadingTable(const HeadingTable& other) : Slots_(ZeroedSlots()) { *this = other; }
  HeadingTable& operator=(const HeadingTable& other) {
    std::copy_n(other.Slots_.get(), kSlotCount, Slots_.get());
    return *this;
  }

  const Direction& Of(double degrees) {
    const uint64_t key = std::bit_cast<uint64_t>(degrees);
    Slot& slot = Slots_[SlotIndex(key)];
    if (slot.Key != ~key) [[unlikely]] {
      const Extended r = Radians(degrees);
      slot.Key = ~key;
      CosSin(r, slot.Value.Cos, slot.Value.Sin);
    }
    return slot.Value;
  }

  // The slot that a heading's bits map to: the top bits of a Fibonacci hash,
  // which every bit of the key reaches, so the whole-degree headings that
  // differ only in their high bits spread as well as fractions do.
  static std::size_t SlotIndex(uint64_t key) {
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15u) >> (64 - kSlotBits));
  }

 private:
  static constexpr std::size_t kSlotCount = std::size_t{1} << kSlotBits;

  struct Slot {
    uint64_t Key;
    Direction Value;
  };
  struct Free {
    void operator()(Slot* table) const { std::free(table); }
  };

  static std::unique_ptr<Slot[], Free> ZeroedSlots() {
    auto* table = static_cast<Slot*>(std::calloc(kSlotCount, sizeof(Slot)));
    if (table == nullptr) throw std::bad_alloc();
    return std::unique_ptr<Slot[], Free>(table);
  }

  std::unique_ptr<Slot[], Free> Slots_;
};

}  // namespace cherepakha
