#pragma once

// A drawing surface of any size up to 65536 x 65536 at one bit a pixel: the
// renderer's posters, drawn from the turtle's moves by the same pixel rules
// as the 400 x 400 surface.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "ClientSize.h"
#include "DrawingSink.h"
#include "LineRun.h"
#include "PixelPoint.h"
#include "Surface.h"

namespace cherepakha {

// A W x H surface, each side 1 to kMaxSide, told the turtle's moves as a
// sink. Position (0, 0) is the pixel (W div 2, H div 2), and every position
// lands where it lands on the turtle's 400 x 400 surface, shifted by the
// origins' difference: the poster is a window onto the one grid the turtle
// draws by, so the 400 x 400 square around its origin is what the turtle's
// own surface shows, pixel for pixel, whatever the size (a position halfway
// between two pixels takes the pixel it takes there), and the turtle's
// rounding is done once, not again for the poster.
//
// A pixel is a bit, set for black, so a surface of 65536 x 65536 takes 512
// MiB, and its pages are only touched where something is drawn or whitened.
class BitSurface final : public DrawingSink {
 public:
  static constexpr int64_t kMaxSide = 65536;

  // A white surface of `width` x `height` pixels, each 1 to kMaxSide, with
  // the current point at the origin. Throws std::bad_alloc when the memory
  // cannot be had.
  BitSurface(int64_t width, int64_t height);

  int64_t Width() const { return Width_; }
  int64_t Height() const { return Height_; }
  PixelPoint Origin() const { return Origin_; }
  ClipBox Bounds() const { return {0, 0, Width_, Height_}; }

  bool IsBlack(int64_t x, int64_t y) const { return (Row(y)[x >> 3] & (0x80u >> (x & 7))) != 0; }
  Pixel At(int64_t x, int64_t y) const { return IsBlack(x, y) ? kBlack : kWhite; }

  // Row y, eight pixels a byte with the leftmost in the high bit, a set bit
  // black; BytesPerRow() bytes, the bits past the last column clear.
  const uint8_t* Row(int64_t y) const { return &Bits_[static_cast<std::size_t>(y) * Stride_]; }
  std::size_t BytesPerRow() const { return Stride_; }

  // The turtle's moves (DrawingSink). Reset whitens the client rectangle
  // from (0, 0), clipped to the surface, outlines it as Surface::Rectangle
  // does and puts the current point at the origin. JumpTo and LineTo map a
  // position as the turtle does (TryPixelOf); one whose pixel lies outside
  // the 64-bit range draws nothing, and the line after it starts from the
  // next position that has one. Told takes the pixels the turtle gives.
  void Reset(ClientSize client) noexcept override;
  void JumpTo(double x, double y) noexcept override;
  void LineTo(double x, double y, double heading) noexcept override;
  // A batch of moves in one loop, each drawn as JumpTo or LineTo draws it.
  void Told(std::span<const ToldMove> moves) noexcept override;

  // Whitens left <= x < right, top <= y < bottom and outlines it in black,
  // as Surface::Rectangle does with a white brush. An empty rectangle
  // paints nothing.
  void Rectangle(int64_t left, int64_t top, int64_t right, int64_t bottom);

  // Draws from `from` to `to`, pixels of the turtle's 400 x 400 grid, by the
  // surface's line rule, shifted onto this surface and clipped to it.
  void DrawGridLine(PixelPoint from, PixelPoint to) {
    if (Near(from) && Near(to)) [[likely]] {
      DrawLine(Shifted(from), Shifted(to));
    } else {
      DrawFarLine(from, to);
    }
  }

  // Draws from `from` to `to` by the surface's line rule (LineRun.h): the
  // start pixel painted, the end pixel not, clipped to the surface.
  void DrawLine(PixelPoint from, PixelPoint to) {
    // As on Surface: most moves of an L-system end on their start pixel or
    // one of its neighbours, a line of at most one pixel, which is stored
    // without a branch (a line that paints nothing ORs nothing into the
    // first byte); only longer lines are clipped.
    int64_t dx = 0;
    int64_t dy = 0;
    if (__builtin_sub_overflow(to.X, from.X, &dx) || __builtin_sub_overflow(to.Y, from.Y, &dy) ||
        dx < -1 || dx > 1 || dy < -1 || dy > 1) {
      DrawClippedLine(from, to);
      return;
    }
    const bool paints = ((dx | dy) != 0) &
                        (static_cast<uint64_t>(from.X) < static_cast<uint64_t>(Width_)) &
                        (static_cast<uint64_t>(from.Y) < static_cast<uint64_t>(Height_));
    const std::size_t index =
        paints ? static_cast<std::size_t>(from.Y) * Stride_ + static_cast<std::size_t>(from.X >> 3)
               : 0;
    const auto mask = static_cast<uint8_t>(paints ? 0x80u >> (from.X & 7) : 0u);
    Bits_[index] |= mask;
  }

 private:
  struct Free {
    void operator()(uint8_t* bits) const { std::free(bits); }
  };

  // Grid pixels this close to 0 stay inside the 64-bit range when shifted.
  static constexpr int64_t kNear = int64_t{1} << 62;
  static bool Near(PixelPoint p) {
    return static_cast<uint64_t>(p.X) + kNear < 2 * static_cast<uint64_t>(kNear) &&
           static_cast<uint64_t>(p.Y) + kNear < 2 * static_cast<uint64_t>(kNear);
  }
  // A grid pixel near 0 on this surface.
  PixelPoint Shifted(PixelPoint p) const { return {p.X + Shift_.X, p.Y + Shift_.Y}; }
  // DrawGridLine for a line with an end far out, clipped on the grid, where
  // shifting its ends could leave the 64-bit range; the line rule does not
  // change under a shift, so its visible pixels are the shifted line's.
  void DrawFarLine(PixelPoint from, PixelPoint to);

  // DrawLine for lines longer than one pixel, clipped to the surface.
  void DrawClippedLine(PixelPoint from, PixelPoint to);
  // DrawClippedLine for a line whose two ends lie on the surface.
  void DrawInsideLine(PixelPoint from, PixelPoint to);
  // Sets (black) or clears the pixels left <= x < right of row y, all on the
  // surface.
  void PaintSpan(int64_t y, int64_t left, int64_t right, bool black);
  void Plot(int64_t x, int64_t y) {
    Bits_[static_cast<std::size_t>(y) * Stride_ + static_cast<std::size_t>(x >> 3)] |=
        static_cast<uint8_t>(0x80u >> (x & 7));
  }
  // Makes the grid pixel of (x, y) the current point, or leaves none when
  // the position has no pixel.
  void Place(double x, double y);

  int64_t Width_;
  int64_t Height_;
  std::size_t Stride_;
  PixelPoint Origin_;
  // What a pixel of the turtle's grid adds to land here: Origin_ minus the
  // grid's origin.
  PixelPoint Shift_;
  // Zeroed by calloc, which for a large surface maps pages that cost
  // nothing until written: a surface is white from the start.
  std::unique_ptr<uint8_t[], Free> Bits_;
  // The current point, on the turtle's grid.
  PixelPoint Current_;
  // Whether Current_ is a pixel: false after a position outside the 64-bit
  // range.
  bool Placed_ = true;
};

}  // namespace cherepakha
