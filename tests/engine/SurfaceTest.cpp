#include "Surface.h"

#include <gtest/gtest.h>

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
