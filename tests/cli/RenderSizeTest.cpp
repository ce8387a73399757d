// The renderer's --size through the built binary: a larger surface shows,
// around its origin, exactly what the 400 x 400 one shows; the edge sizes;
// the sizes refused; and the default size's file as it has always been.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "RenderProcess.h"
#include "TempDir.h"
#include "TestImage.h"

namespace cherepakha {
namespace {

// Drawings that leave the 400 x 400 surface, each a list of actions.
struct Drawing {
  const char* Name;
  std::vector<std::string> Actions;
};

const Drawing kDrawings[] = {
    {"the dragon of 12 rounds, far past every edge",
     {"--ahead", "9", "--right", "90", "--axiom", "FX", "--rule", "X=X+YF+", "--rule", "Y=-FX-Y",
      "--iterations", "12", "run"}},
    {"a bush with brackets, jumps back to saved states",
     {"--ahead", "13", "--right", "22.5", "--axiom", "F", "--rule", "F=FF+[+F-F-F]-[-F+F+F]",
      "--iterations", "3", "run"}},
    {"steps below a pixel and a turn that is no divisor of 360",
     {"--ahead", "0.37", "--right", "91.3", "--algo",
      std::string(1500, 'F') + "+" + std::string(1500, 'F') + "+" + std::string(1200, 'F'), "run",
      "--loop", "40", "loop"}},
    {"long lines at odd angles, one past 2^31 pixels",
     {"--ahead", "700", "--right", "37", "forward", "right", "forward", "--ahead", "3e9", "right",
      "forward", "right", "right", "--ahead", "-123.5", "forward"}},
    {"zero steps, and a run that stops midway where a position has no pixel",
     {"--ahead", "0", "--right", "45", "--algo", "F+F+F", "run", "--ahead", "3e18", "--right",
      "-100", "--algo", "FFFFF", "run"}},
    {"half-pixel ties",
     {"--ahead", "150.5", "--right", "90", "--algo", "F+F+F-F-F+F", "run", "clear", "--ahead",
      "0.5", "--algo", "FFF+FFFFF", "--loop", "60", "loop"}},
};

// A pixel of a file, black or not, where (x, y) may lie off the picture.
bool Black(const TestImage& image, int64_t x, int64_t y) {
  return x >= 0 && y >= 0 && x < image.Width && y < image.Height &&
         image.At(static_cast<int>(x), static_cast<int>(y)) == RgbOf(kBlack);
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Renders each drawing at 400 x 400 and at larger sizes, both on a clean
// canvas: around the larger surface's origin, every pixel that both have is
// the same, and the panels and reports are too, whether the origins lie an
// even or an odd number of pixels apart (a position halfway between two
// pixels rounded afresh from an odd origin would land a pixel over).
TEST(RenderSize, AroundTheOriginTheSurfaceIsTheWindowsPixelForPixel) {
  const struct {
    const char* Size;
    int64_t Width, Height;
  } sizes[] = {{"1000x800", 1000, 800}, {"404x1201", 404, 1201}, {"1002x603", 1002, 603}};
  for (const Drawing& drawing : kDrawings) {
    SCOPED_TRACE(drawing.Name);
    const TempDir dir;
    const std::string small = dir.File("small.png");
    const RunResult window =
        RunRender(dir, With(drawing.Actions, {"--client", "0x0", "-o", small}));
    ASSERT_LE(window.Status, 1) << window.Err;
    const std::optional<TestImage> expected = ReadTestImage(small);
    ASSERT_TRUE(expected.has_value());
    // Something shows, so that the comparison has something to compare.
    ASSERT_GT(CountBlack(*expected), 0);
    for (const auto& size : sizes) {
      SCOPED_TRACE(size.Size);
      const std::string large = dir.File("large.png");
      const RunResult poster = RunRender(
          dir, With(drawing.Actions, {"--size", size.Size, "--client", "0x0", "-o", large}));
      EXPECT_EQ(poster.Status, window.Status);
      EXPECT_EQ(poster.Out, window.Out);
      EXPECT_EQ(poster.Err, window.Err);
      const std::optional<TestImage> image = ReadTestImage(large);
      ASSERT_TRUE(image.has_value());
      ASSERT_EQ(image->Width, size.Width);
      ASSERT_EQ(image->Height, size.Height);
      EXPECT_EQ(image->BitDepth, 1);
      EXPECT_EQ(image->ColorType, 0);
      const int64_t left = size.Width / 2 - 200;
      const int64_t top = size.Height / 2 - 200;
      int wrong = 0;
      for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
          if (left + x < 0 || top + y < 0 || left + x >= size.Width || top + y >= size.Height) {
            continue;
          }
          if (Black(*image, left + x, top + y) != Black(*expected, x, y) && ++wrong <= 3) {
            ADD_FAILURE() << "pixel " << x << "," << y;
          }
        }
      }
      EXPECT_EQ(wrong, 0);
      // The larger surface shows more than the square: these drawings leave it.
      EXPECT_GT(CountBlack(*image), CountBlack(*expected));
    }
  }
}

TEST(RenderSize, EdgeSizes) {
  const struct {
    const char* Exercises;
    std::vector<std::string> Args;
    uint32_t Width, Height;
    int Black;
    std::string Corners;  // AsciiGrid of the pixels (0, 0) to (1, 1), or of (0, 0) alone
  } rows[] = {
      {"1x1: the start-up outline covers the only pixel", {"--size", "1x1"}, 1, 1, 1, "#\n"},
      {"1x1 clean: a line from the origin paints its start",
       {"--size", "1x1", "--client", "0x0", "--ahead", "5", "forward"},
       1,
       1,
       1,
       "#\n"},
      {"1x1 clean: a line ending on its start paints nothing",
       {"--size", "1x1", "--client", "0x0", "--ahead", "0.4", "forward"},
       1,
       1,
       0,
       ".\n"},
      // (W div 2, H div 2) is (200, 199): the line runs up from there to row 0.
      {"401x399: the origin is (200, 199)",
       {"--size", "401x399", "--client", "0x0", "--ahead", "500", "--right", "-90", "right",
        "forward"},
       401,
       399,
       200,
       "..\n..\n"},
      {"401x399: the default client outlines the top row and the left column",
       {"--size", "401x399"},
       401,
       399,
       401 + 398,
       "##\n#.\n"},
      // From (32768, 0) left past the edge: columns 0 to 32768.
      {"65536x1: a line to the left",
       {"--size", "65536x1", "--client", "0x0", "--ahead", "-40000", "forward"},
       65536,
       1,
       32769,
       "#\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Exercises);
    const TempDir dir;
    const std::string path = dir.File("edge.png");
    const RunResult result = RunRender(dir, With(row.Args, {"-o", path}));
    ASSERT_EQ(result.Status, 0) << result.Err;
    const std::optional<TestImage> image = ReadTestImage(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->Width, row.Width);
    EXPECT_EQ(image->Height, row.Height);
    EXPECT_EQ(CountBlack(*image), row.Black);
    const int corner = row.Width > 1 && row.Height > 1 ? 1 : 0;
    EXPECT_EQ(AsciiGrid(*image, 0, 0, corner, corner), row.Corners);
  }
}

// A bad size is a usage error before anything is done: status 2, nothing on
// standard output, the picture at its path left as it was.
TEST(RenderSize, BadSizesAreUsageErrorsThatTouchNoFile) {
  for (const std::string size : {"0x5", "65537x1", "10", "x10", "-5x5", "1e3x5", ""}) {
    SCOPED_TRACE("--size '" + size + "'");
    const TempDir dir;
    const std::string path = dir.Write("old.png", "not a picture");
    const RunResult result =
        RunRender(dir, {"--ahead", "10", "forward", "--size", size, "-o", path});
    EXPECT_EQ(result.Status, 2);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err,
              "cherepakha-render: '--size' wants WxH, each from 1 to 65536, not '" + size + "'\n");
    EXPECT_EQ(ReadAll(path), "not a picture");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"old.png", "stdin", "stdout", "stderr"}));
  }
}

// The default size, given or not, writes the file the renderer has always
// written: 400 x 400 RGB, byte for byte the render without --size.
TEST(RenderSize, TheDefaultSizeWritesTheSameBytes) {
  for (const Drawing& drawing : kDrawings) {
    SCOPED_TRACE(drawing.Name);
    const TempDir dir;
    const std::string plain = dir.File("plain.png");
    const std::string sized = dir.File("sized.png");
    const RunResult without = RunRender(dir, With(drawing.Actions, {"-o", plain}));
    const RunResult with =
        RunRender(dir, With(drawing.Actions, {"--size", "400x400", "-o", sized}));
    EXPECT_EQ(with.Status, without.Status);
    EXPECT_EQ(with.Out, without.Out);
    const std::string bytes = ReadAll(plain);
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(ReadAll(sized) == bytes);
    const std::optional<TestImage> image = ReadTestImage(sized);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->ColorType, 2);
    EXPECT_EQ(image->BitDepth, 8);
  }
}

// --fit at a size fits the drawing into that size: centred within a pixel,
// inside the margin of 2 % of the smaller side, and filling it.
TEST(RenderSize, TheFitFillsTheSize) {
  const TempDir dir;
  const std::string path = dir.File("fit.png");
  const RunResult result =
      RunRender(dir, {"--size", "1000x600", "--client", "0x0", "--lsystem",
                      EXAMPLES_DIR "/dragon.lsys", "--fit", "run", "-o", path});
  ASSERT_EQ(result.Status, 0) << result.Err;
  const std::optional<TestImage> image = ReadTestImage(path);
  ASSERT_TRUE(image.has_value());
  int64_t left = image->Width, right = -1, top = image->Height, bottom = -1;
  for (int64_t y = 0; y < image->Height; ++y) {
    for (int64_t x = 0; x < image->Width; ++x) {
      if (!Black(*image, x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  constexpr int64_t kMargin = 12;  // 2 % of 600
  EXPECT_GE(left, kMargin);
  EXPECT_GE(top, kMargin);
  EXPECT_LE(right, 1000 - 1 - kMargin);
  EXPECT_LE(bottom, 600 - 1 - kMargin);
  EXPECT_LE(std::abs((left + right) - (1000 - 1)), 2) << left << ".." << right;
  EXPECT_LE(std::abs((top + bottom) - (600 - 1)), 2) << top << ".." << bottom;
  const double widthShare = static_cast<double>(right - left + 1) / (1000 - 2 * kMargin);
  const double heightShare = static_cast<double>(bottom - top + 1) / (600 - 2 * kMargin);
  EXPECT_GE(std::max(widthShare, heightShare), 0.9);
}

// A poster and an SVG in one run are told the same moves: the poster is the
// one written alone, and the SVG has the poster's size.
TEST(RenderSize, APosterAndAnSvgInOneRun) {
  const TempDir dir;
  const std::vector<std::string> drawing = {
      "--size", "1000x800", "--ahead", "9",       "--right",      "90", "--axiom", "FX",
      "--rule", "X=X+YF+",  "--rule",  "Y=-FX-Y", "--iterations", "10", "run"};
  const RunResult alone = RunRender(dir, With(drawing, {"-o", dir.File("alone.png")}));
  const RunResult both =
      RunRender(dir, With(drawing, {"-o", dir.File("both.svg"), "-o", dir.File("both.png")}));
  ASSERT_EQ(alone.Status, 0) << alone.Err;
  ASSERT_EQ(both.Status, 0) << both.Err;
  EXPECT_EQ(both.Out, alone.Out);
  const std::string png = ReadAll(dir.File("alone.png"));
  ASSERT_FALSE(png.empty());
  EXPECT_TRUE(ReadAll(dir.File("both.png")) == png);
  const std::string svg = ReadAll(dir.File("both.svg"));
  EXPECT_NE(svg.find(R"(width="1000" height="800" viewBox="0 0 1000 800")"), std::string::npos)
      << svg.substr(0, 300);
  EXPECT_NE(svg.find("<path"), std::string::npos);
}

// A surface of another size is written as PNG only; a name ending in .bmp
// is refused before anything is done.
TEST(RenderSize, ABmpNameIsRefusedAtAnotherSize) {
  const TempDir dir;
  const RunResult result =
      RunRender(dir, {"--size", "800x600", "--ahead", "10", "forward", "-o", dir.File("a.BMP")});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "");
  EXPECT_NE(result.Err.find("as PNG, not as BMP"), std::string::npos) << result.Err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("a.BMP")));
}

}  // namespace
}  // namespace cherepakha
