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
  if (run.Count == 0) return;

  const std::ptrdiff_t majorStride = run.XMajor ? run.MajorStep : run.MajorStep * kSurfaceSize;
  const std::ptrdiff_t minorStride = run.XMajor ? run.MinorStep * kSurfaceSize : run.MinorStep;
  const int64_t x = run.XMajor ? run.Major : run.Minor;
  const int64_t y = run.XMajor ? run.Minor : run.Major;
  Pixel* pixel = &Pixels_[static_cast<std::size_t>(y * kSurfaceSize + x)];
  uint64_t error = run.Error;
  for (uint64_t i = 0;;) {
    *pixel = kBlack;
    if (++i == run.Count) break;
    pixel += majorStride;
    if (error >= run.Wrap) {
      error -= run.Wrap;
      pixel += minorStride;
    } else {
      error += run.MinorGain;
    }
  }
}

}  // namespace cherepakha
