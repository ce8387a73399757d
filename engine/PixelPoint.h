#pragma once

// A point on the surface's pixel grid.

#include <cstdint>

namespace cherepakha {

// A pixel position on the surface's grid; x to the right, y downwards, (0,0)
// the top-left pixel. Coordinates may lie far outside the surface.
struct PixelPoint {
  int64_t X = 0;
  int64_t Y = 0;

  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

}  // namespace cherepakha
