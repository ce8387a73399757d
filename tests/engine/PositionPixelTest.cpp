#include "PositionPixel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace cherepakha {
namespace {

TEST(PositionPixelTest, PositionsRoundToTheirPixelsAndTheSurfaceEndsWhereItsBoundsSay) {
  // The step fit bounds a drawing by kSurfaceLow and kSurfaceHigh and leaves
  // the ties at the ends to TryPixelOf; the rows pin both to the same edges.
  const double right = static_cast<double>(kSurfaceHigh - kPixelOrigin);  // 199.5
  const double left = static_cast<double>(kSurfaceLow - kPixelOrigin);    // -200.5
  const struct {
    const char* What;
    double X;
    double Y;
    PixelPoint Pixel;
  } rows[] = {
      {"the origin", 0, 0, {200, 200}},
      {"y grows upwards, rows downwards", 0.5, -1.2, {200, 201}},
      {"a tie goes to the even column", 1.5, 0, {202, 200}},
      {"the right end rounds off the surface", right, 0, {kSurfaceSize, 200}},
      {"just inside the right end", std::nextafter(right, 0), 0, {kSurfaceSize - 1, 200}},
      {"the left end rounds onto it", left, 0, {0, 200}},
      {"just past the left end", std::nextafter(left, -1000), 0, {-1, 200}},
      {"the top end, in y", 0, -left, {200, 0}},
      {"the bottom end, in y", 0, -right, {200, kSurfaceSize}},
      {"far away, still in range", 0x1p60, -0x1p60, {(int64_t{1} << 60) + 200, (int64_t{1} << 60) + 200}},
  };
  for (const auto& row : rows) {
    PixelPoint pixel{-7, -7};
    EXPECT_TRUE(TryPixelOf(row.X, row.Y, pixel)) << row.What;
    EXPECT_EQ(pixel, row.Pixel) << row.What << ": " << pixel.X << ", " << pixel.Y;
    EXPECT_EQ(PixelInRange(row.X, row.Y), row.Pixel) << row.What;
  }
}

TEST(PositionPixelTest, RoundingTheDoubleAloneLandsWhereTheExtendedSumDoes) {
  // PixelInRange rounds the position and adds the origin after; TryPixelOf
  // sums first, in extended precision. Halves and their neighbours, where
  // the two could part, at every magnitude up to the range's end, and
  // positions too small to sum exactly.
  std::mt19937_64 random(12);
  for (int i = 0; i < 200'000; ++i) {
    const int exponent = std::uniform_int_distribution<int>(-60, 61)(random);
    double x = std::ldexp(static_cast<double>(random() >> 11), exponent - 53);
    if (i % 2 == 0) x = std::floor(x) + 0.5;
    if (i % 3 == 1) x = std::nextafter(x, (random() & 1) != 0 ? INFINITY : -INFINITY);
    if ((random() & 1) != 0) x = -x;
    const double y = -x;
    PixelPoint summed{};
    ASSERT_TRUE(TryPixelOf(x, y, summed)) << x;
    ASSERT_EQ(PixelInRange(x, y), summed) << std::hexfloat << x;
  }
}

TEST(PositionPixelTest, APositionOutsideTheRangeLeavesThePixelAlone) {
  const struct {
    double X;
    double Y;
  } rows[] = {{0x1p63, 0}, {0, -0x1p63}, {-0x1p64, 0}, {0, 1e308}, {NAN, 0}, {0, INFINITY}};
  for (const auto& row : rows) {
    PixelPoint pixel{-7, 8};
    EXPECT_FALSE(TryPixelOf(row.X, row.Y, pixel)) << row.X << ", " << row.Y;
    EXPECT_EQ(pixel, (PixelPoint{-7, 8})) << row.X << ", " << row.Y;
  }
}

TEST(PositionPixelTest, AnotherOriginShiftsThePixelsAndKeepsTheRounding) {
  // A surface 5 x 4: position (0, 0) is the pixel (2, 2), as 200 is of 400.
  EXPECT_EQ(OriginPixelOf(5), 2);
  EXPECT_EQ(OriginPixelOf(4), 2);
  EXPECT_EQ(OriginPixelOf(kSurfaceSize), kOriginPixel);
  const PixelPoint origin{OriginPixelOf(5), OriginPixelOf(4)};
  const struct {
    double X;
    double Y;
    PixelPoint Pixel;
  } rows[] = {
      {0, 0, {2, 2}},
      {0.5, -1.2, {2, 3}},     // ties to even: 2.5 rounds to 2
      {1.5, 0, {4, 2}},        // 3.5 rounds to 4
      {-2.5, 2.5, {0, 0}},     // -0.5 rounds onto the first column and row
      {2.5, -1.5, {4, 4}},     // 4.5 rounds to 4 on both axes
  };
  for (const auto& row : rows) {
    PixelPoint pixel{-7, -7};
    EXPECT_TRUE(TryPixelFrom(origin, row.X, row.Y, pixel)) << row.X << ", " << row.Y;
    EXPECT_EQ(pixel, row.Pixel) << row.X << ", " << row.Y;
  }
  PixelPoint pixel{-7, 8};
  EXPECT_FALSE(TryPixelFrom(origin, 0x1p63, 0, pixel));
  EXPECT_EQ(pixel, (PixelPoint{-7, 8}));
}

}  // namespace
}  // namespace cherepakha
