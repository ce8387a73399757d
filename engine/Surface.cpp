#include "Surface.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace cherepakha {

Surface::Surface() : Pixels_(kNowhere + 1, kWhite) {}

void Surface::Rectangle(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  if (left >= right || top >= bottom) return;
  const int64_t x0 = std::max<int64_t>(left, 0);
  const int64_t y0 = std::max<int64_t>(top, 0);
  const int64_t x1 = std::min<int64_t>(right, kSurfaceSize);
  const int64_t y1 = std::min<int64_t>(bottom, kSurfaceSize);
  // Every inner row is the same, so the first is painted and the others are
  // copies of it: one copy is far cheaper than a fill where every store is
  // checked, as in the sanitizer and fuzzing builds.
  const auto width = static_cast<std::size_t>(x1 - x0);
  const Pixel* innerRow = nullptr;
  for (int64_t y = y0; y < y1; ++y) {
    Pixel* row = &Pixels_[static_cast<std::size_t>(y) * kSurfaceSize];
    const bool edgeRow = y == top || y == bottom - 1;
    if (!edgeRow && innerRow != nullptr) {
      std::memcpy(row + x0, innerRow, width * sizeof(Pixel));
      continue;
    }
    std::fill(row + x0, row + x1, edgeRow ? kBlack : BrushColor_);
    if (left >= 0 && left < kSurfaceSize) row[left] = kBlack;
    if (right - 1 >= 0 && right - 1 < kSurfaceSize) row[right - 1] = kBlack;
    if (!edgeRow) innerRow = row + x0;
  }
}

void Surface::DrawClippedLine(PixelPoint from, PixelPoint to) {
  const LineRun run = ClipLine(from, to, Bounds());
  VisitPixels(run, [this](int64_t x, int64_t y) {
    Pixels_[static_cast<std::size_t>(y * kSurfaceSize + x)] = kBlack;
  });
}

}  // namespace cherepakha
