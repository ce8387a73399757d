#include "BitSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "PositionPixel.h"
#include "Surface.h"

namespace cherepakha {
namespace {

// The pixels left <= x < right, top <= y < bottom as rows of '#' (black) and
// '.' (white), so that a failing comparison shows the picture.
std::string Ascii(const BitSurface& surface, int64_t left, int64_t top, int64_t right,
                  int64_t bottom) {
  std::string text = "\n";
  for (int64_t y = top; y < bottom; ++y) {
    for (int64_t x = left; x < right; ++x) text += surface.IsBlack(x, y) ? '#' : '.';
    text += '\n';
  }
  return text;
}

// Row y of `surface` as CopyRow gives it.
std::vector<uint8_t> RowOf(const BitSurface& surface, int64_t y) {
  std::vector<uint8_t> row(surface.BytesPerRow());
  surface.CopyRow(y, row.data());
  return row;
}

// How many pixels differ between the 400 x 400 surface and the square of
// `bits` whose top-left corner is `corner`; the first few are reported.
int Differences(const Surface& surface, const BitSurface& bits, PixelPoint corner) {
  int wrong = 0;
  for (int y = 0; y < kSurfaceSize; ++y) {
    for (int x = 0; x < kSurfaceSize; ++x) {
      if (surface.At(x, y) != bits.At(corner.X + x, corner.Y + y) && ++wrong <= 3) {
        ADD_FAILURE() << "pixel " << x << "," << y;
      }
    }
  }
  return wrong;
}

// A coordinate near the surface most of the time, sometimes far off or at
// the ends of the 64-bit range.
int64_t RandomCoordinate(std::mt19937_64& random) {
  switch (random() % 8) {
    case 0: return static_cast<int64_t>(random());
    case 1:
      return random() % 2 ? INT64_MAX - static_cast<int64_t>(random() % 3)
                          : INT64_MIN + static_cast<int64_t>(random() % 3);
    case 2: return static_cast<int64_t>(random() % 4000001) - 2000000;
    default: return static_cast<int64_t>(random() % 440) - 20;
  }
}

TEST(BitSurfaceTest, SidesOutsideOneTo65536AreRefused) {
  const struct {
    int64_t Width, Height;
    bool Valid;
  } rows[] = {
      {1, 1, true},          {65536, 1, true},      {1, 65536, true},  {0, 5, false},
      {5, 0, false},         {65537, 1, false},     {1, 65537, false}, {-5, 5, false},
      {INT64_MIN, 1, false}, {INT64_MAX, 1, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.Width << "x" << row.Height);
    if (row.Valid) {
      const BitSurface surface(row.Width, row.Height);
      EXPECT_EQ(surface.Width(), row.Width);
      EXPECT_EQ(surface.Height(), row.Height);
      EXPECT_EQ(surface.BytesPerRow(), static_cast<std::size_t>((row.Width + 7) / 8));
    } else {
      EXPECT_THROW(BitSurface(row.Width, row.Height), std::invalid_argument);
    }
  }
}

TEST(BitSurfaceTest, OriginIsTheMiddlePixelRoundedDown) {
  const struct {
    int64_t Width, Height;
    PixelPoint Origin;
  } rows[] = {
      {400, 400, {200, 200}}, {401, 399, {200, 199}}, {1, 1, {0, 0}},
      {2, 3, {1, 1}},         {65536, 1, {32768, 0}},
  };
  for (const auto& row : rows) {
    BitSurface surface(row.Width, row.Height);
    EXPECT_EQ(surface.Origin(), row.Origin) << row.Width << "x" << row.Height;
    // A unit step right from the origin paints the origin itself, where
    // there is room for it.
    surface.LineTo(row.Width > 1 ? 1 : 0, 0, 0);
    EXPECT_EQ(surface.IsBlack(row.Origin.X, row.Origin.Y), row.Width > 1)
        << row.Width << "x" << row.Height;
  }
}

// Rows are bytes with the leftmost pixel in the high bit, as a one-bit PNG
// row is, and the bits past the last column stay clear whatever is drawn.
TEST(BitSurfaceTest, RowsPackEightPixelsAByteFromTheHighBit) {
  BitSurface surface(11, 2);
  surface.Rectangle(-5, 0, 100, 100);  // a black top row from edge to edge
  surface.DrawLine({1, 1}, {3, 1});
  surface.DrawLine({9, 1}, {40, 1});
  EXPECT_EQ(RowOf(surface, 0), (std::vector<uint8_t>{0xff, 0xe0}));
  // Whitened, then pixels 1 and 2, and 9 and 10.
  EXPECT_EQ(RowOf(surface, 1), (std::vector<uint8_t>{0x60, 0x60}));
}

// Every pixel is a bit of its own, wherever the surface keeps it: a pattern
// set pixel by pixel over several tiles each way, with a last column and a
// last row that fill only part of theirs, reads back the same through
// IsBlack and through the rows, which hold nothing else.
TEST(BitSurfaceTest, EveryPixelKeepsItsOwnBitAcrossTheTiles) {
  constexpr int64_t kWidth = 301;
  constexpr int64_t kHeight = 530;
  const auto pattern = [](int64_t x, int64_t y) { return (x * 7 + y * 3 + x * y) % 5 == 0; };
  BitSurface surface(kWidth, kHeight);
  for (int64_t y = 0; y < kHeight; ++y) {
    for (int64_t x = 0; x < kWidth; ++x) {
      if (pattern(x, y)) surface.DrawLine({x, y}, {x + 1, y});
    }
  }
  int wrong = 0;
  for (int64_t y = 0; y < kHeight; ++y) {
    const std::vector<uint8_t> row = RowOf(surface, y);
    for (int64_t x = 0; x < kWidth; ++x) {
      const bool inRow = (row[static_cast<std::size_t>(x >> 3)] & (0x80u >> (x & 7))) != 0;
      if ((surface.IsBlack(x, y) != pattern(x, y) || inRow != pattern(x, y)) && ++wrong <= 3) {
        ADD_FAILURE() << "pixel " << x << "," << y;
      }
    }
    EXPECT_EQ(row.back() & 0x07, 0) << "bits past the last column, row " << y;
  }
  EXPECT_EQ(wrong, 0);
}

// Every pixel of a rectangle against the rule stated pixel by pixel, on a
// striped surface so that a pixel left alone shows; the sides fall inside
// bytes, on their edges and across several.
TEST(BitSurfaceTest, RectanglePaintsEachPixelByTheRule) {
  const struct {
    int64_t Left, Top, Right, Bottom;
  } rows[] = {
      {3, 2, 9, 7},         // within two bytes
      {1, 1, 4, 3},         // within one byte, one inner row
      {8, 2, 16, 6},        // exactly one byte
      {2, 2, 6, 4},         // no inner row
      {5, 5, 6, 9},         // one column
      {13, 1, 38, 5},       // across whole bytes
      {-3, -2, 4, 5},       // left and top off the surface
      {280, 290, 320, 330}, // right and bottom off the surface
      {-5, 38, 405, 2000},  // wider than the surface
      {120, 250, 141, 262},  // across a corner of four tiles
      {3, 100, 290, 300},    // across three tiles' rows and two tiles' columns
  };
  // Three tiles across, the last in part, and two down.
  constexpr int64_t kWidth = 293;
  constexpr int64_t kHeight = 301;
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << row.Left << "," << row.Top << "," << row.Right << "," << row.Bottom);
    BitSurface surface(kWidth, kHeight);
    for (int64_t y = 0; y < kHeight; y += 2) surface.DrawLine({0, y}, {kWidth, y});
    for (int64_t x = 1; x < kWidth; x += 3) surface.DrawLine({x, 0}, {x, kHeight});
    const BitSurface before = [&] {
      BitSurface copy(kWidth, kHeight);
      for (int64_t y = 0; y < kHeight; y += 2) copy.DrawLine({0, y}, {kWidth, y});
      for (int64_t x = 1; x < kWidth; x += 3) copy.DrawLine({x, 0}, {x, kHeight});
      return copy;
    }();
    surface.Rectangle(row.Left, row.Top, row.Right, row.Bottom);
    int wrong = 0;
    for (int64_t y = 0; y < kHeight; ++y) {
      for (int64_t x = 0; x < kWidth; ++x) {
        const bool inside = x >= row.Left && x < row.Right && y >= row.Top && y < row.Bottom;
        const bool edge =
            x == row.Left || x == row.Right - 1 || y == row.Top || y == row.Bottom - 1;
        const bool expected = !inside ? before.IsBlack(x, y) : edge;
        if (surface.IsBlack(x, y) != expected && ++wrong <= 3) {
          ADD_FAILURE() << "pixel " << x << "," << y;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(RowOf(surface, 0).back() & 0x07, 0) << "bits past the last column";
  }
}

TEST(BitSurfaceTest, EmptyOrInvertedRectanglePaintsNothing) {
  BitSurface surface(20, 20);
  surface.Rectangle(0, 0, 0, 0);
  surface.Rectangle(5, 5, 2, 8);
  surface.Rectangle(-10, -10, -5, -5);
  EXPECT_EQ(Ascii(surface, 0, 0, 20, 20), Ascii(BitSurface(20, 20), 0, 0, 20, 20));
}

// The same lines drawn on the 400 x 400 surface and on a bit surface of its
// size agree on every pixel. Short lines take the fast path, long ones are
// clipped, and far ends test the clipping's arithmetic.
TEST(BitSurfaceTest, LinesMatchTheSurfacePixelForPixel) {
  std::mt19937_64 random(20261217);
  Surface surface;
  BitSurface bits(kSurfaceSize, kSurfaceSize);
  for (int i = 0; i < 5000; ++i) {
    const PixelPoint from{RandomCoordinate(random), RandomCoordinate(random)};
    PixelPoint to{RandomCoordinate(random), RandomCoordinate(random)};
    // Every other line goes to a neighbour or nowhere, where it is not at
    // the end of the range.
    if (i % 2 == 1 && from.X > INT64_MIN && from.X < INT64_MAX && from.Y > INT64_MIN &&
        from.Y < INT64_MAX) {
      to = {from.X + (static_cast<int64_t>(random() % 3) - 1),
            from.Y + (static_cast<int64_t>(random() % 3) - 1)};
    }
    surface.DrawLine(from, to);
    bits.DrawLine(from, to);
  }
  EXPECT_EQ(Differences(surface, bits, {0, 0}), 0);
}

// A walk of positions, as the turtle makes them, drawn on the 400 x 400
// surface by the turtle's mapping and told to bit surfaces as moves: the
// 400 x 400 square around each one's origin is the surface. Steps below a
// pixel, ties at half pixels and lines that leave the square are all in it,
// and origins an odd number of pixels from the surface's, where a tie
// rounded afresh would land a pixel over.
TEST(BitSurfaceTest, MovesMatchTheSurfaceAroundTheOrigin) {
  const struct {
    int64_t Width, Height;
  } sizes[] = {{400, 400}, {1000, 800}, {401, 401}, {1001, 400}, {403, 403}, {1002, 799}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(::testing::Message() << size.Width << "x" << size.Height);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    Surface surface;
    BitSurface bits(size.Width, size.Height);
    PixelPoint at{kOriginPixel, kOriginPixel};
    surface.MoveTo(at);
    double x = 0;
    double y = 0;
    for (int i = 0; i < 20000; ++i) {
      switch (random() % 10) {
        case 0:  // a long line, often off the square
          x = unit(random) * 900;
          y = unit(random) * 900;
          break;
        case 1:  // a half-pixel tie
          x = std::floor(x) + 0.5;
          y = std::floor(y) - 0.5;
          break;
        case 2:  // a jump: the next line starts elsewhere
          x = unit(random) * 250;
          y = unit(random) * 250;
          ASSERT_TRUE(TryPixelOf(x, y, at));
          surface.MoveTo(at);
          bits.JumpTo(x, y);
          continue;
        default:  // a short step
          x += unit(random) * 1.5;
          y += unit(random) * 1.5;
          break;
      }
      ASSERT_TRUE(TryPixelOf(x, y, at));
      surface.LineTo(at);
      bits.LineTo(x, y, 0);
    }
    const PixelPoint corner{bits.Origin().X - kOriginPixel, bits.Origin().Y - kOriginPixel};
    EXPECT_EQ(Differences(surface, bits, corner), 0);
  }
}

// With its origin an odd number of pixels from the surface's, a position
// halfway between two pixels lands where it lands on the surface, shifted
// with the origin, as every other position does: rounded afresh from the
// poster's own origin, row 349.5 would go to the even 350.
TEST(BitSurfaceTest, AHalfPixelTieLandsAsOnTheSurfaceShiftedWithTheOrigin) {
  BitSurface even(400, 400);  // origin (200, 200)
  BitSurface odd(400, 398);   // origin (200, 199)
  for (BitSurface* bits : {&even, &odd}) {
    bits->JumpTo(0, -150.5);  // row 350.5 on the surface: 350
    bits->LineTo(3, -150.5, 0);
    bits->JumpTo(0, -100.4);  // row 300.4: 300
    bits->LineTo(3, -100.4, 0);
  }
  EXPECT_TRUE(even.IsBlack(200, 350));
  EXPECT_TRUE(odd.IsBlack(200, 349));
  EXPECT_FALSE(odd.IsBlack(200, 350));
  EXPECT_TRUE(even.IsBlack(200, 300));
  EXPECT_TRUE(odd.IsBlack(200, 299));
}

// The reset whitens the client rectangle and outlines it, as the turtle's
// reset does on the surface, and brings the current point back to the
// origin.
TEST(BitSurfaceTest, ResetWhitensAndOutlinesTheClient) {
  BitSurface bits(12, 6);
  bits.Rectangle(0, 0, 12, 6);  // a frame to be partly covered
  bits.LineTo(3, -2, 0);        // from the origin (6, 3) to (9, 5)
  bits.Reset({8, 4});
  bits.LineTo(-3, 1, 160);  // from the origin again: (6, 3) to (3, 2)
  EXPECT_EQ(Ascii(bits, 0, 0, 12, 6),
            "\n"
            "############\n"
            "#......#...#\n"
            "#...#..#...#\n"
            "########...#\n"
            "#......##..#\n"
            "############\n");
  // A client of 0 x 0 leaves every pixel as it was.
  BitSurface untouched(5, 5);
  untouched.DrawLine({0, 2}, {5, 2});
  untouched.Reset({0, 0});
  EXPECT_EQ(Ascii(untouched, 0, 0, 5, 5), "\n.....\n.....\n#####\n.....\n.....\n");
}

// A position whose pixel lies outside the 64-bit range draws nothing, nor
// does the line from it; the line after the next position does.
TEST(BitSurfaceTest, PositionsOffTheRangeDrawNothing) {
  BitSurface bits(20, 5);  // origin (10, 2)
  bits.LineTo(1e19, 0, 0);
  bits.LineTo(-8, 0, 180);
  bits.LineTo(-4, 0, 0);
  bits.JumpTo(0, -1e300);
  bits.LineTo(5, 0, 0);
  bits.JumpTo(6, 1);
  bits.LineTo(8, 1, 0);
  EXPECT_EQ(Ascii(bits, 0, 0, 20, 5),
            "\n"
            "....................\n"
            "................##..\n"
            "..####..............\n"
            "....................\n"
            "....................\n");
}

}  // namespace
}  // namespace cherepakha
