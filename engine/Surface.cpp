#include "Surface.h"

#include <algorithm>
#include <cstddef>

namespace cherepakha {

Surface::Surface() : Pixels_(static_cast<std::size_t>(kSurfaceSize) * kSurfaceSize, kWhite) {}

void Surface::Rectangle(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  if (left >= right || top >= bottom) return;
  const int64_t x0 = std::max<int64_t>(left, 0);
  const int64_t y0 = std::max<int64_t>(top, 0);
  const int64_t x1 = std::min<int64_t>(right, kSurfaceSize);
  const int64_t y1 = std::min<int64_t>(bottom, kSurfaceSize);
  for (int64_t y = y0; y < y1; ++y) {
    Pixel* row = &Pixels_[static_cast<std::size_t>(y) * kSurfaceSize];
    const bool edgeRow = y == top || y == bottom - 1;
    for (int64_t x = x0; x < x1; ++x) {
      const bool edge = edgeRow || x == left || x == right - 1;
      row[x] = edge ? kBlack : BrushColor_;
    }
  }
}

void Surface::LineTo(PixelPoint p) {
  const LineRun run = ClipLine(Current_, p, Bounds());
  Current_ = p;
  VisitPixels(run, [this](int64_t x, int64_t y) {
    Pixels_[static_cast<std::size_t>(y * kSurfaceSize + x)] = kBlack;
  });
}

}  // namespace cherepakha
