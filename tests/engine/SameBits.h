#pragma once

// Equality of the turtle's numbers bit for bit, where == would take -0 for 0
// and never find a NaN equal to itself.

#include <cstddef>
#include <cstring>
#include <limits>

#include "Extended.h"

namespace cherepakha {

inline bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The x87 format fills 10 bytes of its 16, the rest being padding.
inline bool SameBits(Extended a, Extended b) {
  constexpr std::size_t kBytes = std::numeric_limits<Extended>::digits == 64 ? 10 : sizeof(Extended);
  return std::memcmp(&a, &b, kBytes) == 0;
}

}  // namespace cherepakha
