#include "Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "SurfaceAscii.h"

namespace cherepakha {
namespace {

TEST(SurfaceTest, StartsWhite) {
  const Surface surface;
  EXPECT_EQ(Ascii(surface, 0, 0, 3, 2), "\n...\n...\n");
  EXPECT_EQ(surface.At(399, 399), kWhite);
}

TEST(SurfaceTest, RectangleOutlinesItsLastColumnAndRowInside) {
  Surface surface;
  surface.MoveTo({0, 0});
  surface.LineTo({6, 0});  // something for the fill to cover
  surface.Rectangle(0, 0, 4, 3);
  EXPECT_EQ(Ascii(surface, 0, 0, 6, 4),
            "\n"
            "######\n"
            "#..#..\n"
            "####..\n"
            "......\n");
}

TEST(SurfaceTest, RectangleLargerThanTheSurfaceLeavesOnlyTopAndLeft) {
  Surface surface;
  surface.MoveTo({0, 399});
  surface.LineTo({400, 399});
  surface.Rectangle(0, 0, 553, 479);
  EXPECT_EQ(Ascii(surface, 0, 0, 3, 3), "\n###\n#..\n#..\n");
  EXPECT_EQ(Ascii(surface, 397, 397, 400, 400), "\n...\n...\n...\n");
}

// Every pixel of a rectangle against the rule stated pixel by pixel, on a
// surface striped beforehand so that a pixel left unpainted shows; rows are
// painted once and copied, so the rows after the first inner one matter.
TEST(SurfaceTest, RectanglePaintsEachPixelByTheRule) {
  const struct {
    int64_t Left, Top, Right, Bottom;
  } rows[] = {
      {3, 2, 9, 7},          // several inner rows
      {1, 1, 4, 3},          // one inner row
      {2, 2, 6, 4},          // no inner row: top and bottom only
      {5, 5, 6, 9},          // one column
      {-3, -2, 4, 5},        // left and top outside: their outline is not seen
      {390, 396, 410, 420},  // right and bottom outside
      {-5, 398, 405, 2000},  // wider than the surface
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << row.Left << "," << row.Top << "," << row.Right << "," << row.Bottom);
    Surface surface;
    for (int64_t y = 0; y < kSurfaceSize; y += 2) {
      surface.MoveTo({0, y});
      surface.LineTo({kSurfaceSize, y});
    }
    const Surface before = surface;
    surface.SetBrushColor(kWhite);
    surface.Rectangle(row.Left, row.Top, row.Right, row.Bottom);
    int wrong = 0;
    for (int y = 0; y < kSurfaceSize; ++y) {
      for (int x = 0; x < kSurfaceSize; ++x) {
        const bool inside = x >= row.Left && x < row.Right && y >= row.Top && y < row.Bottom;
        const bool edge =
            x == row.Left || x == row.Right - 1 || y == row.Top || y == row.Bottom - 1;
        const Pixel expected = !inside ? before.At(x, y) : edge ? kBlack : kWhite;
        if (surface.At(x, y) != expected && ++wrong <= 3) {
          ADD_FAILURE() << "pixel " << x << "," << y;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(SurfaceTest, EmptyOrInvertedRectanglePaintsNothing) {
  Surface surface;
  surface.Rectangle(0, 0, 0, 0);
  surface.Rectangle(5, 5, 2, 8);
  surface.Rectangle(-10, -10, -5, -5);
  EXPECT_EQ(Ascii(surface, 0, 0, 8, 8), Ascii(Surface(), 0, 0, 8, 8));
}

TEST(SurfaceTest, LineToPaintsFromTheCurrentPointAndMovesIt) {
  Surface surface;
  surface.MoveTo({1, 1});
  surface.LineTo({4, 1});
  EXPECT_EQ(surface.CurrentPoint(), (PixelPoint{4, 1}));
  surface.LineTo({4, 3});
  EXPECT_EQ(Ascii(surface, 0, 0, 6, 4),
            "\n"
            "......\n"
            ".####.\n"
            "....#.\n"
            "......\n");
}

TEST(SurfaceTest, LinesToANeighbourPaintTheirStartAloneAndToThemselvesNothing) {
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      Surface surface;
      surface.MoveTo({1, 1});
      surface.LineTo({1 + dx, 1 + dy});
      EXPECT_EQ(Ascii(surface, 0, 0, 3, 3),
                dx == 0 && dy == 0 ? "\n...\n...\n...\n" : "\n...\n.#.\n...\n")
          << dx << "," << dy;
    }
  }
  Surface surface;
  surface.MoveTo({-1, 0});
  surface.LineTo({0, 0});  // starts outside: nothing on the surface
  surface.MoveTo({399, 399});
  surface.LineTo({400, 400});
  EXPECT_EQ(surface.At(0, 0), kWhite);
  EXPECT_EQ(surface.At(399, 399), kBlack);
}

TEST(SurfaceTest, LinesToANeighbourFromJustOutsidePaintNothingAnywhere) {
  // A start one pixel past an edge lies, as an index, on the next or the
  // previous row, or past either end of the pixels.
  const PixelPoint starts[] = {
      {400, 5},   {-1, 5},  {5, 400},       {5, -1},        {400, 399}, {-1, 0},     {399, -1},
      {400, 400}, {-1, -1}, {INT64_MIN, 0}, {0, INT64_MAX}, {-400, 1},  {160000, 0},
  };
  const Surface white;
  for (const PixelPoint start : starts) {
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if ((start.X == INT64_MIN && dx < 0) || (start.Y == INT64_MAX && dy > 0)) continue;
        Surface surface;
        surface.MoveTo(start);
        surface.LineTo({start.X + dx, start.Y + dy});
        EXPECT_EQ(
            std::memcmp(surface.Bits(), white.Bits(), kSurfaceSize * kSurfaceSize * sizeof(Pixel)),
            0)
            << start.X << "," << start.Y << " by " << dx << "," << dy;
      }
    }
  }
}

TEST(SurfaceTest, LineFromFarOutsideShowsItsVisiblePart) {
  Surface surface;
  surface.MoveTo({-3000000000, 2});
  surface.LineTo({3, 2});
  surface.MoveTo({INT64_MAX, 397});
  surface.LineTo({INT64_MIN, 397});
  EXPECT_EQ(Ascii(surface, 0, 2, 5, 3), "\n###..\n");
  EXPECT_EQ(surface.At(0, 397), kBlack);
  EXPECT_EQ(surface.At(399, 397), kBlack);
}

}  // namespace
}  // namespace cherepakha
