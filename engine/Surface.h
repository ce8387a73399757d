#pragma once

// The 400 x 400 drawing surface: its pixels, the pen's current point and the
// exact lines drawn on it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "LineRun.h"
#include "PixelPoint.h"

namespace cherepakha {

inline constexpr int kSurfaceSize = 400;

// A pixel is a byte, 0 black and 255 white, the layout of
// QImage::Format_Grayscale8, so a window can show the buffer as it is. The
// surface has no other colours, and a byte a pixel costs a quarter of the
// memory, cache lines and page faults of a 32-bit colour: a short drawing's
// run costs less than setting up a surface of words.
using Pixel = uint8_t;
inline constexpr Pixel kWhite = 0xff;
inline constexpr Pixel kBlack = 0x00;

// The 400 x 400 drawing surface with a canvas's drawing state: a black
// one-pixel pen, a brush colour and a current point. Everything drawn is
// clipped to the surface.
class Surface {
 public:
  Surface();

  const Pixel* Bits() const { return Pixels_.data(); }
  Pixel At(int x, int y) const { return Pixels_[static_cast<std::size_t>(y) * kSurfaceSize + x]; }
  static constexpr int BytesPerLine() { return kSurfaceSize * static_cast<int>(sizeof(Pixel)); }
  static constexpr ClipBox Bounds() { return {0, 0, kSurfaceSize, kSurfaceSize}; }

  void SetBrushColor(Pixel color) { BrushColor_ = color; }

  // Fills the rectangle left <= x < right, top <= y < bottom with the brush and
  // outlines it with the pen: the outline covers the left column, the top row,
  // the column right - 1 and the row bottom - 1. (0,0,3,3) paints an outline of
  // eight pixels around one filled pixel at (1,1). An empty rectangle paints
  // nothing.
  void Rectangle(int64_t left, int64_t top, int64_t right, int64_t bottom);

  void MoveTo(PixelPoint p) { Current_ = p; }
  PixelPoint CurrentPoint() const { return Current_; }

  // Draws from the current point to `p` with the pen (the end pixel is left
  // unpainted) and makes `p` the current point.
  void LineTo(PixelPoint p) {
    DrawLine(Current_, p);
    Current_ = p;
  }

  // Draws from `from` to `to` with the pen, the end pixel left unpainted,
  // without touching the current point.
  void DrawLine(PixelPoint from, PixelPoint to) {
    // The short moves of L-system strings mostly end on the pixel they
    // started from, a line that paints nothing, or on one of its eight
    // neighbours, a line that paints its start pixel alone; only longer
    // lines need clipping. The differences are taken with an overflow check,
    // since ends at opposite extremes of the 64-bit range would wrap to a
    // difference of -1.
    int64_t dx = 0;
    int64_t dy = 0;
    if (__builtin_sub_overflow(to.X, from.X, &dx) || __builtin_sub_overflow(to.Y, from.Y, &dy) ||
        dx < -1 || dx > 1 || dy < -1 || dy > 1) {
      DrawClippedLine(from, to);
      return;
    }
    // Whether a short line paints follows no pattern a processor can
    // predict (a step of 0.1 leaves the pixel at one move in ten, not
    // regularly), so it chooses where to store rather than whether: a line
    // that paints nothing stores into the pixel past the surface's end.
    const bool paints = ((dx | dy) != 0) & (static_cast<uint64_t>(from.X) < kSurfaceSize) &
                        (static_cast<uint64_t>(from.Y) < kSurfaceSize);
    Pixels_[paints ? static_cast<std::size_t>(from.Y * kSurfaceSize + from.X) : kNowhere] = kBlack;
  }

 private:
  // DrawLine for lines longer than one pixel, clipped to the surface.
  void DrawClippedLine(PixelPoint from, PixelPoint to);

  // The index of the pixel past the surface, which short lines that paint
  // nothing paint; nobody reads it.
  static constexpr std::size_t kNowhere = std::size_t{kSurfaceSize} * kSurfaceSize;

  // The surface's pixels row by row, then the one at kNowhere.
  std::vector<Pixel> Pixels_;
  Pixel BrushColor_ = kWhite;
  PixelPoint Current_;
};

}  // namespace cherepakha
