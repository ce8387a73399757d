#pragma once

// The window's client size, which a reset outlines on the surface.

#include <cstdint>

namespace cherepakha {

// The window's client size, which the reset outlines on the surface.
struct ClientSize {
  int64_t Width = 0;
  int64_t Height = 0;
  bool operator==(const ClientSize&) const = default;
};

// The client area the window was designed for: the window opens at this size,
// and the headless renderer, the fuzz targets and the benchmarks take it as
// theirs, so that all of them reset the surface alike.
inline constexpr ClientSize kDesignedClient{553, 479};

}  // namespace cherepakha
