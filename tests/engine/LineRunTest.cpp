/*
 * Compares the fast line with exact answers. ClipLine cuts a line to the run of its pixels inside
 * a box, VisitPixels walks that run and FastPixels gathers the visits, while ReferencePixels asks
 * OnLineReference about every pixel of the box. Hand-written tables fix the tie rule and the
 * counts for far endpoints; random lines from fixed seeds cover reversal and clipping. Boxes leave
 * out their right and bottom edges.
 */
#include "LineReference.h"
#include "LineRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace cherepakha {
namespace {

using Pixels = std::vector<std::pair<int64_t, int64_t>>;

// Keeps the order of the visits and any pixel visited twice, so a test that compares this list
// unsorted also checks the walk from start to end.
Pixels FastPixels(PixelPoint from, PixelPoint to, const ClipBox& clip) {
  Pixels pixels;
  VisitPixels(ClipLine(from, to, clip), [&](int64_t x, int64_t y) { pixels.emplace_back(x, y); });
  return pixels;
}

// Costs one exact test per pixel of the box, however long the line is. The scan goes row by row
// while pairs compare x first, hence the sort.
Pixels ReferencePixels(PixelPoint from, PixelPoint to, const ClipBox& clip) {
  Pixels pixels;
  for (int64_t y = clip.Top; y < clip.Bottom; ++y) {
    for (int64_t x = clip.Left; x < clip.Right; ++x) {
      if (reference::OnLineReference(from, to, {x, y})) pixels.emplace_back(x, y);
    }
  }
  std::sort(pixels.begin(), pixels.end());
  return pixels;
}

Pixels Sorted(Pixels pixels) {
  std::sort(pixels.begin(), pixels.end());
  return pixels;
}

constexpr ClipBox kAroundOrigin{-10, -10, 10, 10};

struct OctantRow {
  const char* What;
  PixelPoint To;
  Pixels Expected;
};

// Towards (4, 2) the ideal y at x = 1 is 0.5, a tie between 0 and 1 that goes to 0; towards (4,
// -2) it is -0.5 and goes to -1. Rounding ties towards the start, or away from it, would break one
// of the two.
TEST(LineRunTest, TiesGoToTheSmallerMinorCoordinateInEveryOctant) {
  const OctantRow rows[] = {
      {"x-major, down-right", {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {"x-major, up-right", {4, -2}, {{0, 0}, {1, -1}, {2, -1}, {3, -2}}},
      {"x-major, down-left", {-4, 2}, {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}}},
      {"x-major, up-left", {-4, -2}, {{0, 0}, {-1, -1}, {-2, -1}, {-3, -2}}},
      {"y-major, down-right", {2, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {"y-major, down-left", {-2, 4}, {{0, 0}, {-1, 1}, {-1, 2}, {-2, 3}}},
      {"y-major, up-right", {2, -4}, {{0, 0}, {0, -1}, {1, -2}, {1, -3}}},
      {"y-major, up-left", {-2, -4}, {{0, 0}, {-1, -1}, {-1, -2}, {-2, -3}}},
      {"diagonal counts as x-major", {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {"horizontal, end pixel left out", {3, 0}, {{0, 0}, {1, 0}, {2, 0}}},
      {"vertical upwards", {0, -3}, {{0, 0}, {0, -1}, {0, -2}}},
      {"zero length paints nothing", {0, 0}, {}},
  };
  for (const OctantRow& row : rows) {
    EXPECT_EQ(FastPixels({0, 0}, row.To, kAroundOrigin), row.Expected) << row.What;
  }
}

TEST(LineRunTest, ReversedLineSharesAllButTheEnds) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int64_t> coordinate(-9, 9);
  for (int i = 0; i < 2000; ++i) {
    const PixelPoint a{coordinate(random), coordinate(random)};
    const PixelPoint b{coordinate(random), coordinate(random)};
    if (a == b) continue;
    std::set<std::pair<int64_t, int64_t>> forward, backward;
    for (auto p : FastPixels(a, b, kAroundOrigin)) forward.insert(p);
    for (auto p : FastPixels(b, a, kAroundOrigin)) backward.insert(p);
    // Each line paints its start and leaves out its end, so a is only in forward and b only in
    // backward. The rest agree because ties depend on the coordinate, not on the direction of
    // travel.
    forward.erase({a.X, a.Y});
    backward.erase({b.X, b.Y});
    EXPECT_EQ(forward, backward) << a.X << "," << a.Y << " - " << b.X << "," << b.Y;
  }
}

// Endpoints drawn from a mix of scales, so that lines start and end inside,
// near, far from, and at the very limits of the 64-bit range.
int64_t RandomCoordinate(std::mt19937_64& random) {
  switch (random() % 5) {
    case 0: return static_cast<int64_t>(random() % 41) - 20;
    case 1: return static_cast<int64_t>(random() % 2001) - 1000;
    case 2: return static_cast<int64_t>(random() % 2000001) - 1000000;
    case 3: return static_cast<int64_t>(random());
    default:
      // The three outermost values at either end, where the difference of two coordinates can need
      // more than 64 bits.
      return random() % 2 ? INT64_MAX - static_cast<int64_t>(random() % 3)
                          : INT64_MIN + static_cast<int64_t>(random() % 3);
  }
}

TEST(LineRunTest, ClippedLineMatchesPerPixelReference) {
  std::mt19937_64 random(20261215);
  for (int i = 0; i < 20000; ++i) {
    const ClipBox box{-8, -6, 9, 7};
    PixelPoint a{RandomCoordinate(random), RandomCoordinate(random)};
    PixelPoint b{RandomCoordinate(random), RandomCoordinate(random)};
    // Every third line has an end inside the box, so that more of them show.
    if (i % 3 == 0) {
      // The remainders give x from -8 to 8 and y from -6 to 6, exactly the pixels of the box.
      b = {static_cast<int64_t>(random() % 17) - 8, static_cast<int64_t>(random() % 13) - 6};
      if (random() % 2) std::swap(a, b);
    }
    ASSERT_EQ(Sorted(FastPixels(a, b, box)), ReferencePixels(a, b, box))
        << "from " << a.X << "," << a.Y << " to " << b.X << "," << b.Y;
  }
}

TEST(LineRunTest, FarEndpointsCostOnlyTheVisiblePixels) {
  const ClipBox surface{0, 0, 400, 400};
  struct Row {
    const char* What;
    PixelPoint From, To;
    uint64_t Visible;
  };
  // The line from INT64_MIN to INT64_MAX has 2^64 - 1 steps and reaches x = 0 after 2^63 of them,
  // just over half, so its 400 visible pixels all lie at y = 201.
  const Row rows[] = {
      {"centre to 4e15 pixels right", {200, 200}, {4000000000000000, 3}, 200},
      {"far left to far right through the surface", {INT64_MIN, 200}, {INT64_MAX, 201}, 400},
      {"far corner to far corner", {INT64_MIN, INT64_MIN}, {INT64_MAX, INT64_MAX}, 400},
      {"misses the surface entirely", {-5000000000, -10}, {5000000000, -20}, 0},
      {"overflow guard at 10^7", {200, 200}, {10000000, 10000000}, 200},
  };
  for (const Row& row : rows) {
    const LineRun run = ClipLine(row.From, row.To, surface);
    EXPECT_EQ(run.Count, row.Visible) << row.What;
    EXPECT_EQ(Sorted(FastPixels(row.From, row.To, surface)),
              ReferencePixels(row.From, row.To, surface))
        << row.What;
  }
}

TEST(LineRunTest, ClippingKeepsExactlyTheUnclippedPixelsInsideInOrder) {
  std::mt19937_64 random(99);
  auto small = [&] { return static_cast<int64_t>(random() % 61) - 30; };
  // Holds every line between coordinates of -30 and 30 whole, so filtering its pixels by the
  // smaller box gives the expected list in walking order.
  const ClipBox wide{-100, -100, 100, 100};
  for (int i = 0; i < 5000; ++i) {
    const PixelPoint a{small(), small()};
    const PixelPoint b{small(), small()};
    const int64_t left = small(), top = small();
    const ClipBox box{left, top, left + static_cast<int64_t>(random() % 20) + 1,
                      top + static_cast<int64_t>(random() % 20) + 1};
    Pixels expected;
    for (auto [x, y] : FastPixels(a, b, wide)) {
      if (box.Contains({x, y})) expected.emplace_back(x, y);
    }
    EXPECT_EQ(FastPixels(a, b, box), expected)
        << "from " << a.X << "," << a.Y << " to " << b.X << "," << b.Y;
  }
}

}  // namespace
}  // namespace cherepakha
