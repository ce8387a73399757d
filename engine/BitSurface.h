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
// The bits are kept in tiles of 128 x 256 pixels, one memory page each,
// rows of 16 bytes within a tile: a drawing's moves wander in two
// dimensions, and in rows the width of a poster (2 KiB at 16384) every
// move up or down would land on another page, which the processor's page
// tables cannot keep up with; a tile holds a patch of the drawing.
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

  bool IsBlack(int64_t x, int64_t y) const {
    return (static_cast<uint8_t>(Bits_[ByteIndex(x, y)]) & (0x80u >> (x & 7))) != 0;
  }
  Pixel At(int64_t x, int64_t y) const { return IsBlack(x, y) ? kBlack : kWhite; }

  // Copies row y into `row`, BytesPerRow() bytes: eight pixels a byte with
  // the leftmost in the high bit, a set bit black, the bits past the last
  // column clear.
  void CopyRow(int64_t y, uint8_t* row) const;
  std::size_t BytesPerRow() const { return BytesPerRow_; }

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

  // DrawGridLine for two pixels near the grid's origin, within 2^61 of it
  // on both axes, as every pixel of a stretch the turtle has bounded is:
  // shifted, they and their difference stay in the 64-bit range.
  void DrawNearGridLine(PixelPoint from, PixelPoint to) {
    const int64_t dx = to.X - from.X;
    const int64_t dy = to.Y - from.Y;
    if (static_cast<uint64_t>(dx + 1) > 2 || static_cast<uint64_t>(dy + 1) > 2) [[unlikely]] {
      DrawClippedLine(Shifted(from), Shifted(to));
      return;
    }
    PaintShortLine(Shifted(from), dx, dy);
  }

  // Makes `at`, a pixel of the turtle's grid, the current point.
  void PlaceAt(PixelPoint at) {
    Current_ = at;
    Placed_ = true;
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
    PaintShortLine(from, dx, dy);
  }

 private:
  // Draws the line of at most one pixel from `from` to its neighbour `from`
  // + (dx, dy), or to itself, which paints nothing.
  //
  // A move that stays on its pixel is as common as one that leaves it, in
  // no order a processor can predict, so it is told apart by the mask
  // alone; whether the pixel lies on the surface, which a drawing seldom
  // changes, picks the byte.
  void PaintShortLine(PixelPoint from, int64_t dx, int64_t dy) {
    const bool inside = (static_cast<uint64_t>(from.X) < static_cast<uint64_t>(Width_)) &
                        (static_cast<uint64_t>(from.Y) < static_cast<uint64_t>(Height_));
    const std::size_t index = inside ? ByteIndex(from.X, from.Y) : 0;
    const auto paints = static_cast<unsigned>(((dx | dy) != 0) & inside);
    const auto mask = static_cast<uint8_t>((0x80u >> (from.X & 7)) & (0u - paints));
    Paint(index, mask);
  }

  // Eight pixels. Not a character type, which may alias anything: a store
  // through one would make the compiler reload every field of the turtle's
  // loop that draws on the poster after each pixel.
  enum class Octet : uint8_t {};

  struct Free {
    void operator()(Octet* bits) const { std::free(bits); }
  };

  // A tile's width in bytes, its height in rows and its size, a page.
  static constexpr int kTileByteShift = 4;
  static constexpr int kTileRowShift = 8;
  static constexpr std::size_t kTileBytes = std::size_t{1} << (kTileByteShift + kTileRowShift);

  // Where the byte of pixel (x, y), on the surface, is kept.
  std::size_t ByteIndex(int64_t x, int64_t y) const {
    const auto column = static_cast<std::size_t>(x) >> 3;
    const auto row = static_cast<std::size_t>(y);
    constexpr std::size_t kByteMask = (std::size_t{1} << kTileByteShift) - 1;
    constexpr std::size_t kRowMask = (std::size_t{1} << kTileRowShift) - 1;
    return (row >> kTileRowShift) * TileRowBytes_ + (column >> kTileByteShift) * kTileBytes +
           ((row & kRowMask) << kTileByteShift) + (column & kByteMask);
  }

  // Sets the bits of `mask` in byte `index`.
  void Paint(std::size_t index, uint8_t mask) {
    Bits_[index] = static_cast<Octet>(static_cast<uint8_t>(Bits_[index]) | mask);
  }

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
    Paint(ByteIndex(x, y), static_cast<uint8_t>(0x80u >> (x & 7)));
  }
  // Makes the grid pixel of (x, y) the current point, or leaves none when
  // the position has no pixel.
  void Place(double x, double y);

  int64_t Width_;
  int64_t Height_;
  std::size_t BytesPerRow_;
  // The bytes of a row of tiles, 256 rows of the surface.
  std::size_t TileRowBytes_;
  PixelPoint Origin_;
  // What a pixel of the turtle's grid adds to land here: Origin_ minus the
  // grid's origin.
  PixelPoint Shift_;
  // Zeroed by calloc, which for a large surface maps pages that cost
  // nothing until written: a surface is white from the start.
  std::unique_ptr<Octet[], Free> Bits_;
  // The current point, on the turtle's grid.
  PixelPoint Current_;
  // Whether Current_ is a pixel: false after a position outside the 64-bit
  // range.
  bool Placed_ = true;
};

}  // namespace cherepakha
