#include "BitSurface.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "PositionPixel.h"

namespace cherepakha {

namespace {

// `side`, or the refusal of a side outside 1 to kMaxSide, checked before
// anything is worked out from it.
int64_t CheckedSide(int64_t side) {
  if (side < 1 || side > BitSurface::kMaxSide) {
    throw std::invalid_argument("a surface's sides run from 1 to 65536");
  }
  return side;
}

}  // namespace

BitSurface::BitSurface(int64_t width, int64_t height)
    : Width_(CheckedSide(width)),
      Height_(CheckedSide(height)),
      BytesPerRow_(static_cast<std::size_t>((width + 7) / 8)),
      TileRowBytes_(((BytesPerRow_ + (std::size_t{1} << kTileByteShift) - 1) >> kTileByteShift) *
                    kTileBytes),
      Origin_{OriginPixelOf(width), OriginPixelOf(height)},
      Shift_{Origin_.X - kOriginPixel, Origin_.Y - kOriginPixel},
      Current_{kOriginPixel, kOriginPixel} {
  const std::size_t tileRows =
      (static_cast<std::size_t>(height) + (std::size_t{1} << kTileRowShift) - 1) >> kTileRowShift;
  Bits_.reset(static_cast<Octet*>(std::calloc(tileRows * TileRowBytes_, 1)));
  if (!Bits_) throw std::bad_alloc();
}

void BitSurface::Reset(ClientSize client) noexcept {
  Rectangle(0, 0, client.Width, client.Height);
  Current_ = {kOriginPixel, kOriginPixel};
  Placed_ = true;
}

void BitSurface::JumpTo(double x, double y) noexcept {
  Place(x, y);
}

void BitSurface::LineTo(double x, double y, double /*heading*/) noexcept {
  const PixelPoint from = Current_;
  const bool fromPlaced = Placed_;
  Place(x, y);
  if (fromPlaced && Placed_) DrawGridLine(from, Current_);
}

void BitSurface::Told(std::span<const ToldMove> moves) noexcept {
  // The turtle's pixels are all in the 64-bit range: it refuses a move
  // before telling it otherwise.
  for (const ToldMove& move : moves) {
    if (!move.Jump && Placed_) DrawGridLine(Current_, move.Pixel);
    Current_ = move.Pixel;
    Placed_ = true;
  }
}

void BitSurface::CopyRow(int64_t y, uint8_t* row) const {
  // Each tile holds a stretch of the row, 16 bytes, the last one fewer.
  constexpr std::size_t kStretch = std::size_t{1} << kTileByteShift;
  for (std::size_t done = 0; done < BytesPerRow_; done += kStretch) {
    std::memcpy(row + done, &Bits_[ByteIndex(static_cast<int64_t>(done) * 8, y)],
                std::min(kStretch, BytesPerRow_ - done));
  }
}

void BitSurface::Place(double x, double y) {
  Placed_ = TryPixelOf(x, y, Current_);
}

void BitSurface::Rectangle(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  if (left >= right || top >= bottom) return;
  const int64_t x0 = std::max<int64_t>(left, 0);
  const int64_t y0 = std::max<int64_t>(top, 0);
  const int64_t x1 = std::min<int64_t>(right, Width_);
  const int64_t y1 = std::min<int64_t>(bottom, Height_);
  for (int64_t y = y0; y < y1; ++y) {
    const bool edgeRow = y == top || y == bottom - 1;
    if (x0 < x1) PaintSpan(y, x0, x1, edgeRow);
    if (left >= 0 && left < Width_) Plot(left, y);
    if (right - 1 >= 0 && right - 1 < Width_) Plot(right - 1, y);
  }
}

void BitSurface::PaintSpan(int64_t y, int64_t left, int64_t right, bool black) {
  const int64_t firstByte = left >> 3;
  const int64_t lastByte = (right - 1) >> 3;
  // The bits of the first and last bytes that lie in the span.
  const auto headMask = static_cast<uint8_t>(0xffu >> (left & 7));
  const auto tailMask = static_cast<uint8_t>(0xffu << (7 - ((right - 1) & 7)));
  const auto paint = [this, black, y](int64_t column, uint8_t mask) {
    Octet& bits = Bits_[ByteIndex(column * 8, y)];
    const auto now = static_cast<uint8_t>(bits);
    bits = static_cast<Octet>(black ? now | mask : now & ~mask);
  };
  if (firstByte == lastByte) {
    paint(firstByte, static_cast<uint8_t>(headMask & tailMask));
    return;
  }
  paint(firstByte, headMask);
  // The whole bytes between, a tile's stretch of the row at a time.
  constexpr int64_t kStretch = int64_t{1} << kTileByteShift;
  for (int64_t column = firstByte + 1; column < lastByte;) {
    const int64_t end = std::min((column | (kStretch - 1)) + 1, lastByte);
    std::memset(&Bits_[ByteIndex(column * 8, y)], black ? 0xff : 0x00,
                static_cast<std::size_t>(end - column));
    column = end;
  }
  paint(lastByte, tailMask);
}

void BitSurface::DrawClippedLine(PixelPoint from, PixelPoint to) {
  // A poster's moves are mostly a few pixels long with both ends on the
  // surface, where nothing needs clipping: the run ClipLine would give
  // starts at `from` with the error term at its bias, and is walked here
  // with the axis chosen once rather than at every pixel.
  const auto width = static_cast<uint64_t>(Width_);
  const auto height = static_cast<uint64_t>(Height_);
  if (static_cast<uint64_t>(from.X) < width && static_cast<uint64_t>(to.X) < width &&
      static_cast<uint64_t>(from.Y) < height && static_cast<uint64_t>(to.Y) < height) {
    DrawInsideLine(from, to);
    return;
  }
  const LineRun run = ClipLine(from, to, Bounds());
  VisitPixels(run, [this](int64_t x, int64_t y) { Plot(x, y); });
}

void BitSurface::DrawFarLine(PixelPoint from, PixelPoint to) {
  const ClipBox onGrid{-Shift_.X, -Shift_.Y, Width_ - Shift_.X, Height_ - Shift_.Y};
  const LineRun run = ClipLine(from, to, onGrid);
  VisitPixels(run, [this](int64_t x, int64_t y) { Plot(x + Shift_.X, y + Shift_.Y); });
}

void BitSurface::DrawInsideLine(PixelPoint from, PixelPoint to) {
  const int64_t dx = to.X - from.X;
  const int64_t dy = to.Y - from.Y;
  const uint64_t adx = static_cast<uint64_t>(dx < 0 ? -dx : dx);
  const uint64_t ady = static_cast<uint64_t>(dy < 0 ? -dy : dy);
  const bool xMajor = adx >= ady;
  const uint64_t n = xMajor ? adx : ady;
  const uint64_t gain = xMajor ? ady : adx;
  const uint64_t wrap = n - gain;
  const bool minorAscends = xMajor ? dy >= 0 : dx >= 0;
  // ClipLine's tie rule: a tie goes to the smaller minor coordinate.
  uint64_t error = minorAscends ? (n - 1) / 2 : n / 2;
  int64_t x = from.X;
  int64_t y = from.Y;
  if (xMajor) {
    const int64_t stepX = dx > 0 ? 1 : -1;
    const int64_t stepY = minorAscends ? 1 : -1;
    for (uint64_t i = 0; i < n; ++i) {
      Plot(x, y);
      x += stepX;
      if (error >= wrap) {
        error -= wrap;
        y += stepY;
      } else {
        error += gain;
      }
    }
  } else {
    const int64_t stepY = dy > 0 ? 1 : -1;
    const int64_t stepX = minorAscends ? 1 : -1;
    for (uint64_t i = 0; i < n; ++i) {
      Plot(x, y);
      y += stepY;
      if (error >= wrap) {
        error -= wrap;
        x += stepX;
      } else {
        error += gain;
      }
    }
  }
}

}  // namespace cherepakha
