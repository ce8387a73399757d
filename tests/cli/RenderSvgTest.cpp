// The renderer's SVG picture against its PNG of the same run: rsvg-convert
// draws the SVG at the surface's size, and every black pixel of the PNG must
// have ink within one pixel in that drawing, and every pixel of ink there a
// black pixel of the PNG within one pixel. The SVG is also read with an XML
// reader: well-formed, SVG 1.1, one <path> per pen-down run.
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RenderProcess.h"
#include "TempDir.h"
#include "TestImage.h"

namespace cherepakha {
namespace {

// A pixel of rsvg-convert's drawing is ink when it is darker than middle
// grey, that is more than half covered by the stroke. The stroke is one
// pixel wide with round caps, centred on pixel centres: a pixel the line
// passes through the middle of is covered nine tenths or more (a round end
// too), while the anti-aliased fringe beside a line is covered less than
// half, but where the line runs exactly between two pixel centres and gives
// each half, both beside the one the PNG paints.
constexpr int kInkBelow = 128;

bool IsInk(Rgb pixel) {
  const int red = static_cast<int>(pixel >> 16 & 0xff);
  const int green = static_cast<int>(pixel >> 8 & 0xff);
  const int blue = static_cast<int>(pixel & 0xff);
  return (red + green + blue) / 3 < kInkBelow;
}

// Whether `image` has a pixel within one pixel of (x, y) (the 3 x 3 square
// around it) for which `test` holds.
template <typename Test>
bool Near(const TestImage& image, int x, int y, Test&& test) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx;
      const int ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= static_cast<int>(image.Width) ||
          ny >= static_cast<int>(image.Height)) {
        continue;
      }
      if (test(image.At(nx, ny))) return true;
    }
  }
  return false;
}

// The pixels that break the one-pixel rule, as "(x,y) black without ink" or
// "(x,y) ink far from black", the first few; empty when the rule holds.
std::vector<std::string> OnePixelRuleBreaks(const TestImage& raster, const TestImage& vector) {
  std::vector<std::string> breaks;
  const auto black = [](Rgb pixel) { return pixel == RgbOf(kBlack); };
  for (int y = 0; y < static_cast<int>(raster.Height); ++y) {
    for (int x = 0; x < static_cast<int>(raster.Width); ++x) {
      const std::string at = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
      if (black(raster.At(x, y)) && !Near(vector, x, y, IsInk)) {
        breaks.push_back(at + " black without ink");
      }
      if (IsInk(vector.At(x, y)) && !Near(raster, x, y, black)) {
        breaks.push_back(at + " ink far from black");
      }
      if (breaks.size() >= 10) return breaks;
    }
  }
  return breaks;
}

// The pen-down runs of a well-formed SVG 1.1 document: its <path> elements
// less those that continue the one just before (a run past the writer's
// limit on path data), which start where it ended. -1, with the reader's
// complaint in `error`, for a document that does not parse.
int CountRuns(const std::string& bytes, std::string& error) {
  QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
  int runs = 0;
  bool svg = false;
  // Where the path just before ended, "" when the element before was none.
  std::string lastEnd;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QStringLiteral("svg")) {
      svg = xml.namespaceUri() == QStringLiteral("http://www.w3.org/2000/svg") &&
            xml.attributes().value(QStringLiteral("version")) == QStringLiteral("1.1");
    }
    if (xml.name() != QStringLiteral("path")) {
      lastEnd.clear();
      continue;
    }
    const std::string d = xml.attributes().value(QStringLiteral("d")).toString().toStdString();
    const std::size_t firstL = d.find('L');
    const std::string start = d.substr(1, firstL == std::string::npos ? 0 : firstL - 1);
    if (lastEnd.empty() || start != lastEnd) ++runs;
    lastEnd = d.substr(d.rfind('L') + 1);
  }
  if (xml.hasError()) {
    error = xml.errorString().toStdString();
    return -1;
  }
  if (!svg) {
    error = "no SVG 1.1 root element";
    return -1;
  }
  return runs;
}

// `piece` `times` times over.
std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct SvgCase {
  const char* Exercises;
  std::vector<std::string> Args;
  int Status;  // 1 where the run reports an error
  int Runs;    // the pen-down runs that put a line in the picture
};

const SvgCase kSvgCases[] = {
    {"a square", {"--ahead", "100", "--right", "90", "--algo", "F+F+F+F", "run"}, 0, 1},
    {"brackets: a plant, each ']' a jump back",
     {"--right", "-90", "right", "--ahead", "3", "--right", "25", "--axiom", "X", "--rule",
      "X=F+[[X]-X]-F[-FX]+X", "--rule", "F=FF", "--iterations", "4", "run"},
     0,
     1},
    {"steps below a pixel: a circle of 0.3-pixel steps",
     {"--ahead", "0.3", "--right", "0.3", "--algo", Repeated("F+", 1200), "run"},
     0,
     1},
    {"steps below a pixel: a Koch curve of 0.7-pixel lines",
     {"--ahead", "0.7", "--right", "60", "--axiom", "F", "--rule", "F=F+F--F+F", "--iterations",
      "5", "run"},
     0,
     1},
    {"zero steps between real ones",
     {"--ahead", "0", "--right", "45", "--algo", "F+F+F", "run", "--ahead", "40", "run",
      "--ahead", "0", "forward", "--ahead", "25", "forward"},
     0,
     1},
    {"only zero steps: nothing drawn",
     {"--ahead", "0", "--right", "30", "--algo", "F+F+F+F", "run"},
     0,
     0},
    {"a run that overflows the stack midway keeps what it drew",
     {"--ahead", "3", "--right", "5", "--algo", Repeated("[F+", 1100), "run"},
     1,
     1},
    {"a run whose move leaves the 64-bit range midway",
     {"--ahead", "60", "--right", "100", "--algo", "F+F+F", "run", "--ahead", "1e300", "run"},
     1,
     1},
    {"lines that leave the surface and come back",
     {"--ahead", "330", "--right", "144", "--algo", "F+F+F+F+F", "run"},
     0,
     1},
    {"a clear between two drawings, a client inside the surface",
     {"--client", "300x200", "--ahead", "150", "--right", "120", "--algo", "F+F+F", "run",
      "clear", "--ahead", "50", "--right", "72", "--algo", "F+F+F+F+F", "run"},
     0,
     2},
    {"no client to outline",
     {"--client", "0x0", "--ahead", "20", "--right", "90", "--algo", "F+F+F", "run"},
     0,
     1},
    {"the dragon, fitted to the surface: a run of several <path> elements",
     {"--right", "90", "--axiom", "FX", "--rule", "X=X+YF+", "--rule", "Y=-FX-Y", "--iterations",
      "12", "--fit", "run"},
     0,
     1},
};

TEST(RenderSvg, DrawsWhatThePngShowsWithinOnePixel) {
  if (std::system("command -v rsvg-convert > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "rsvg-convert is not installed (Debian's librsvg2-bin)";
  }
  for (const SvgCase& row : kSvgCases) {
    SCOPED_TRACE(row.Exercises);
    const TempDir dir;
    std::vector<std::string> args = row.Args;
    const std::string png = dir.File("raster.png");
    const std::string svg = dir.File("vector.svg");
    args.insert(args.end(), {"-o", png, "-o", svg});
    const RunResult result = RunRender(dir, args);
    ASSERT_EQ(result.Status, row.Status) << result.Err;

    std::string error;
    EXPECT_EQ(CountRuns(ReadAll(svg), error), row.Runs) << error;

    const std::string drawn = dir.File("vector.png");
    const std::string command =
        "rsvg-convert -w 400 -h 400 -o '" + drawn + "' '" + svg + "' 2> '" + dir.File("err") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll(dir.File("err"));
    const std::optional<TestImage> raster = ReadTestImage(png);
    const std::optional<TestImage> vector = ReadTestImage(drawn);
    ASSERT_TRUE(raster && vector);
    ASSERT_EQ(vector->Width, raster->Width);
    ASSERT_EQ(vector->Height, raster->Height);
    ASSERT_GT(CountBlack(*raster), 0) << "a drawing with nothing to compare";
    const std::vector<std::string> breaks = OnePixelRuleBreaks(*raster, *vector);
    std::string shown;
    for (const std::string& one : breaks) shown += one + "\n";
    EXPECT_TRUE(breaks.empty()) << shown;
  }
}

// The moves the SVG draws are the PNG's: a drawing that differs by one move
// breaks the rule, so the comparison above can fail.
TEST(RenderSvg, TheOnePixelRuleSeesAMoveMissing) {
  if (std::system("command -v rsvg-convert > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "rsvg-convert is not installed (Debian's librsvg2-bin)";
  }
  const TempDir dir;
  const std::string png = dir.File("raster.png");
  const std::string svg = dir.File("vector.svg");
  ASSERT_EQ(RunRender(dir, {"--ahead", "50", "--right", "90", "--algo", "F+F+F+F", "run", "-o",
                            png})
                .Status,
            0);
  ASSERT_EQ(RunRender(dir, {"--ahead", "50", "--right", "90", "--algo", "F+F+F", "run", "-o", svg})
                .Status,
            0);
  const std::string drawn = dir.File("vector.png");
  ASSERT_EQ(std::system(("rsvg-convert -w 400 -h 400 -o '" + drawn + "' '" + svg + "'").c_str()),
            0);
  const std::optional<TestImage> raster = ReadTestImage(png);
  const std::optional<TestImage> vector = ReadTestImage(drawn);
  ASSERT_TRUE(raster && vector);
  EXPECT_FALSE(OnePixelRuleBreaks(*raster, *vector).empty());
}

}  // namespace
}  // namespace cherepakha
