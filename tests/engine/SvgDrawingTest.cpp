/*
 * Feeds pen moves to an SvgDrawing that writes into memory, then compares the resulting text with
 * exact path data, outline elements and piece sizes. Turtle positions have y growing upwards,
 * while the picture's y grows downwards from its top left, so on the 400 x 400 picture position
 * (1, 1) is written as 201.5 199.5. Each test calls Finish before it reads the output or the path
 * count, because a run still open at that point has yet to be closed. Number formatting and line
 * clipping are also checked on their own, in thousandths of a picture unit.
 */
#include "SvgDrawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Surface.h"

namespace cherepakha {
namespace {

// Keeps everything written, and the size of each piece handed over.
class TextOutput : public SvgOutput {
 public:
  // The text is copied because a view need not outlive the call. Being noexcept, a failed
  // allocation here ends the test program instead of reaching the caller.
  void Write(std::string_view text) noexcept override {
    Text.append(text);
    Pieces.push_back(text.size());
  }
  std::string Text;
  std::vector<std::size_t> Pieces;
};

// The values of every d="..." in `text`, in order.
std::vector<std::string> PathData(const std::string& text) {
  std::vector<std::string> data;
  const std::string open = "<path d=\"";
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    // Stepping past the opening mark gives the start of the data and also keeps the next search
    // from finding the same element again.
    at += open.size();
    const std::size_t end = text.find('"', at);
    // If the closing quote were missing, end would be npos and substr would return the rest of the
    // text, so a broken element shows up as a mismatch.
    data.push_back(text.substr(at, end - at));
  }
  return data;
}

// How often `part` occurs in `text`.
int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  // The search resumes one character on, so overlapping matches would count separately; the parts
  // looked for here cannot overlap themselves.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(SvgDrawingTest, FormatsThousandthsInTheShortestForm) {
  struct Row {
    int64_t Thousandths;
    const char* Expected;
  };
  // Trailing zeros and a bare point are dropped, so 123450 gives 123.45 and 401000 gives 401. A
  // value between -1 and 0 must keep its sign although its whole part is 0. The smallest int64_t
  // has no positive counterpart, so simply negating it would overflow.
  const Row rows[] = {
      {0, "0"},
      {1, "0.001"},
      {10, "0.01"},
      {500, "0.5"},
      {-500, "-0.5"},
      {-1, "-0.001"},
      {1000, "1"},
      {-1000, "-1"},
      {200500, "200.5"},
      {123456, "123.456"},
      {123450, "123.45"},
      {401000, "401"},
      {65537999, "65537.999"},
      {std::numeric_limits<int64_t>::max(), "9223372036854775.807"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775.808"},
  };
  for (const Row& row : rows) {
    // The longest text, that of the smallest int64_t, takes 21 characters: a sign, 16 digits, the
    // point and 3 decimals.
    char text[24];
    // The string is built from the buffer and the call's result, so the formatter need not write a
    // terminating zero.
    EXPECT_EQ(std::string(text, FormatSvgNumber(row.Thousandths, text)), row.Expected)
        << row.Thousandths;
  }
}

TEST(SvgDrawingTest, ClipsALineToAUnitPastThePicture) {
  struct Row {
    Extended FromX, FromY, ToX, ToY;
    bool Visible;
    SvgPoint From, To;
    bool ClippedFrom, ClippedTo;
    const char* What;
  };
  const Extended far = 0x1p62L;
  // Inputs are picture units and results thousandths, with a box from -1 to 401 on both axes. The
  // corner row runs along x + y = -5, while the box's nearest corner (-1, -1) sums to -2: the line
  // misses the box although their extents overlap, so comparing extents alone would not reject it.
  // A segment that rounds to a single point still counts as visible, which leaves dropping it to
  // the caller.
  const Row rows[] = {
      {200.5L, 200.5L, 210.25L, 190.5L, true, {200500, 200500}, {210250, 190500}, false, false,
       "inside, rounded to thousandths only"},
      {200.5L, 200.5L, 1000, 200.5L, true, {200500, 200500}, {401000, 200500}, false, true,
       "leaves on the right a unit past the picture"},
      {-1000, 0.5L, 1000, 0.5L, true, {-1000, 500}, {401000, 500}, true, true,
       "crosses the whole picture"},
      {-far, 100.25L, far, 100.25L, true, {-1000, 100250}, {401000, 100250}, true, true,
       "ends 2^62 away still place the line to the thousandth"},
      {200.5L, -far, 200.5L, far, true, {200500, -1000}, {200500, 401000}, true, true,
       "vertical, far ends"},
      {-5, -5, -2, 500, false, {}, {}, false, false, "wholly left of the box"},
      {-5, 450, 450, 410, false, {}, {}, false, false, "wholly below, slanting"},
      {-10, 5, 5, -10, false, {}, {}, false, false, "cuts the corner outside the box"},
      {10, 10, 10.0001L, 10, true, {10000, 10000}, {10000, 10000}, false, false,
       "rounds to one point"},
      {401, 5, 410, 5, true, {401000, 5000}, {401000, 5000}, false, true,
       "starts on the box's edge going out"},
  };
  for (const Row& row : rows) {
    const std::optional<SvgSegment> segment =
        VisibleSvgSegment(row.FromX, row.FromY, row.ToX, row.ToY, kSurfaceSize, kSurfaceSize);
    ASSERT_EQ(segment.has_value(), row.Visible) << row.What;
    // The assertion above has already matched presence against the row, so an empty result here is
    // the expected one and has no ends to compare.
    if (!segment) continue;
    EXPECT_EQ(segment->From, row.From) << row.What << " " << segment->From.X << ","
                                       << segment->From.Y;
    EXPECT_EQ(segment->To, row.To) << row.What << " " << segment->To.X << "," << segment->To.Y;
    EXPECT_EQ(segment->ClippedFrom, row.ClippedFrom) << row.What;
    EXPECT_EQ(segment->ClippedTo, row.ClippedTo) << row.What;
  }
}

// One drawing told to a sink, and the path data it must give on the 400 x
// 400 picture, element by element.
struct PathRow {
  const char* What;
  // Takes the sink interface, so a row states moves alone; the loop that runs the rows calls
  // Finish.
  std::function<void(DrawingSink&)> Moves;
  std::vector<std::string> Expected;
};

TEST(SvgDrawingTest, WritesEachRunAsOnePathOfJoinedMergedSegments) {
  const PathRow rows[] = {
      {"nothing drawn", [](DrawingSink&) {}, {}},
      {"a straight run is one segment",
       [](DrawingSink& s) {
         // Three steps with one heading merge into a single L to the last position, 200.5 + 3.25 =
         // 203.75.
         s.LineTo(1, 0, 0);
         s.LineTo(2, 0, 0);
         s.LineTo(3.25, 0, 0);
       },
       {"M200.5 200.5L203.75 200.5"}},
      {"a turn joins the next line",
       [](DrawingSink& s) {
         s.LineTo(1, 0, 0);
         s.LineTo(1, 1, 90);
         s.LineTo(0, 1, 180);
       },
       {"M200.5 200.5L201.5 200.5L201.5 199.5L200.5 199.5"}},
      {"a step back along the same heading is not swallowed",
       [](DrawingSink& s) {
         // The heading stays 0 while x falls from 5 to 2, as after a negative step. Merging on the
         // heading alone would end the line at 202.5 and lose the stretch out to 205.5.
         s.LineTo(5, 0, 0);
         s.LineTo(2, 0, 0);
       },
       {"M200.5 200.5L205.5 200.5L202.5 200.5"}},
      {"a full turn keeps the run apart",
       [](DrawingSink& s) {
         // Headings 0 and 360 point the same way but differ as numbers, and that is enough to keep
         // the segments apart.
         s.LineTo(1, 0, 0);
         s.LineTo(2, 0, 360);
       },
       {"M200.5 200.5L201.5 200.5L202.5 200.5"}},
      {"zero steps draw nothing, and do not break a straight run",
       [](DrawingSink& s) {
         s.LineTo(0, 0, 0);
         s.LineTo(0, 0, 90);
         s.LineTo(1, 0, 0);
         s.LineTo(1, 0, 0);
         s.LineTo(2, 0, 0);
       },
       {"M200.5 200.5L202.5 200.5"}},
      {"a move shorter than a thousandth is left out",
       [](DrawingSink& s) { s.LineTo(0.0001, 0, 0); },
       {}},
      {"steps below a pixel keep their positions as computed",
       [](DrawingSink& s) {
         // Rounded to pixels, these three positions would all fall on the origin's pixel and
         // nothing would be drawn; thousandths keep each step of 0.3.
         s.LineTo(0.3, 0, 0);
         s.LineTo(0.3, 0.3, 90);
         s.LineTo(0.6, 0.3, 0);
       },
       {"M200.5 200.5L200.8 200.5L200.8 200.2L201.1 200.2"}},
      {"a jump starts a subpath",
       [](DrawingSink& s) {
         // The jump adds a second M inside the same path element; it does not open a new element.
         s.LineTo(1, 0, 0);
         s.JumpTo(0, 0);
         s.LineTo(0, 1, 90);
       },
       {"M200.5 200.5L201.5 200.5M200.5 200.5L200.5 199.5"}},
      {"a jump ends a straight run even along its heading",
       [](DrawingSink& s) {
         // The heading is 0 on both sides of the jump, so merging across it would ink the gap from
         // 201.5 to 205.5.
         s.LineTo(1, 0, 0);
         s.JumpTo(5, 0);
         s.LineTo(6, 0, 0);
       },
       {"M200.5 200.5L201.5 200.5M205.5 200.5L206.5 200.5"}},
      {"a jump to where the pen stands lifts nothing",
       [](DrawingSink& s) {
         s.LineTo(1, 0, 0);
         s.JumpTo(1, 0);
         s.LineTo(1, 1, 90);
       },
       {"M200.5 200.5L201.5 200.5L201.5 199.5"}},
      {"a jump with nothing drawn after it writes nothing",
       [](DrawingSink& s) {
         // A jump's M has to wait for a line that follows it, otherwise the data would end in an
         // empty subpath.
         s.LineTo(1, 0, 0);
         s.JumpTo(50, 50);
       },
       {"M200.5 200.5L201.5 200.5"}},
      {"leaving the picture and coming back starts a subpath where it comes in",
       [](DrawingSink& s) {
         // The first line is cut at 401, the second lies wholly outside, and the third comes back
         // in at 401, one unit higher. Without a new M there, the two cut ends would be joined by
         // a line that was not drawn.
         s.LineTo(1000, 0, 0);
         s.LineTo(1000, 1, 90);
         s.LineTo(0, 1, 180);
       },
       {"M200.5 200.5L401 200.5M401 199.5L200.5 199.5"}},
      {"a line between far ends shows its part in the picture",
       [](DrawingSink& s) {
         s.JumpTo(-1e18, 100);
         s.LineTo(1e18, 100, 0);
       },
       {"M-1 100.5L401 100.5"}},
      {"a drawing wholly outside writes no path",
       [](DrawingSink& s) {
         s.JumpTo(500, 500);
         s.LineTo(600, 500, 0);
       },
       {}},
      {"each reset ends a run",
       [](DrawingSink& s) {
         // Three resets yield two paths: the last one finds nothing drawn since the one before and
         // must not write an empty element.
         s.LineTo(1, 0, 0);
         s.Reset(kDesignedClient);
         s.LineTo(0, 1, 90);
         s.Reset(kDesignedClient);
         s.Reset(kDesignedClient);
       },
       {"M200.5 200.5L201.5 200.5", "M200.5 200.5L200.5 199.5"}},
      {"a reset puts the turtle back at the centre",
       [](DrawingSink& s) {
         s.JumpTo(10, 10);
         s.Reset(kDesignedClient);
         s.LineTo(1, 0, 0);
       },
       {"M200.5 200.5L201.5 200.5"}},
  };
  for (const PathRow& row : rows) {
    TextOutput output;
    SvgDrawing drawing(output, kSurfaceSize, kSurfaceSize);
    row.Moves(drawing);
    drawing.Finish();
    EXPECT_EQ(PathData(output.Text), row.Expected) << row.What;
    // The count must agree with the elements written, including zero for rows that draw nothing.
    EXPECT_EQ(drawing.PathCount(), row.Expected.size()) << row.What;
  }
}

TEST(SvgDrawingTest, MapsTheOriginToTheCentrePixelOfAnySize) {
  struct Row {
    int64_t Width, Height;
    const char* Header;
    const char* Path;
  };
  // The origin lies at the middle of pixel size / 2, rounded down: width 5 gives 2.5, and width
  // 65536 gives 32768.5. In the 1 x 1 picture the line ends at 1.5, past the edge but within the
  // one unit margin, so it is not cut.
  const Row rows[] = {
      {400, 400, "width=\"400\" height=\"400\" viewBox=\"0 0 400 400\"", "M200.5 200.5L201.5 200.5"},
      {5, 3, "width=\"5\" height=\"3\" viewBox=\"0 0 5 3\"", "M2.5 1.5L3.5 1.5"},
      {1, 1, "width=\"1\" height=\"1\" viewBox=\"0 0 1 1\"", "M0.5 0.5L1.5 0.5"},
      {65536, 2, "width=\"65536\" height=\"2\" viewBox=\"0 0 65536 2\"",
       "M32768.5 1.5L32769.5 1.5"},
  };
  for (const Row& row : rows) {
    TextOutput output;
    SvgDrawing drawing(output, row.Width, row.Height);
    drawing.LineTo(1, 0, 0);
    drawing.Finish();
    EXPECT_NE(output.Text.find(row.Header), std::string::npos) << output.Text;
    EXPECT_EQ(PathData(output.Text), std::vector<std::string>{row.Path}) << row.Width;
  }
}

TEST(SvgDrawingTest, OutlinesTheClientWhereTheSurfaceShowsIt) {
  struct Row {
    ClientSize Client;
    std::string Fill;  // the white rectangle, or "" for none
    std::vector<std::string> Sides;
  };
  // Sides run through pixel centres, so the last column of a client 10 wide is at 9.5. A 1 x 1
  // client would give lines of no length, and a filled black square takes their place. A client
  // with no width paints nothing, whatever its height.
  const Row rows[] = {
      // The designed client reaches past the surface on the right and below.
      {kDesignedClient,
       "<rect width=\"400\" height=\"400\" fill=\"#fff\" stroke=\"none\"/>",
       {"<line x1=\"0.5\" y1=\"0.5\" x2=\"399.5\" y2=\"0.5\"/>",
        "<line x1=\"0.5\" y1=\"0.5\" x2=\"0.5\" y2=\"399.5\"/>"}},
      {{10, 5},
       "<rect width=\"10\" height=\"5\" fill=\"#fff\" stroke=\"none\"/>",
       {"<line x1=\"0.5\" y1=\"0.5\" x2=\"9.5\" y2=\"0.5\"/>",
        "<line x1=\"0.5\" y1=\"0.5\" x2=\"0.5\" y2=\"4.5\"/>",
        "<line x1=\"9.5\" y1=\"0.5\" x2=\"9.5\" y2=\"4.5\"/>",
        "<line x1=\"0.5\" y1=\"4.5\" x2=\"9.5\" y2=\"4.5\"/>"}},
      {{1, 1},
       "<rect width=\"1\" height=\"1\" fill=\"#fff\" stroke=\"none\"/>",
       {"<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"#000\" stroke=\"none\"/>"}},
      {{0, 0}, "", {}},
      {{0, 479}, "", {}},
  };
  for (const Row& row : rows) {
    TextOutput output;
    SvgDrawing drawing(output, kSurfaceSize, kSurfaceSize);
    drawing.Reset(row.Client);
    drawing.Finish();
    const std::string& text = output.Text;
    // The background is a rect too, so one remains when the client is empty.
    if (row.Fill.empty()) {
      EXPECT_EQ(Occurrences(text, "<rect"), 1) << "the background only\n" << text;
    } else {
      EXPECT_EQ(Occurrences(text, row.Fill), 1) << text;
    }
    for (const std::string& side : row.Sides) {
      EXPECT_EQ(Occurrences(text, side), 1) << side << "\n" << text;
    }
    // Checking the expected sides one by one would not notice an extra one, such as a right side
    // for the designed client; the total does.
    int lines = 0;
    for (const std::string& side : row.Sides) lines += side.starts_with("<line") ? 1 : 0;
    EXPECT_EQ(Occurrences(text, "<line"), lines)
        << text;
  }
}

TEST(SvgDrawingTest, ContinuesARunPastTheLimitInTheNextPathFromWhereItStopped) {
  TextOutput output;
  // Small enough to force several splits: a hundred segments of about 12 characters each need far
  // more than 200.
  constexpr std::size_t kLimit = 200;
  SvgDrawing drawing(output, kSurfaceSize, kSurfaceSize, kLimit);
  // A staircase of 100 segments, each one written.
  for (int i = 1; i <= 100; ++i) {
    // Integer division moves x and y in turn: i = 1, 2, 3 gives (1, 0), (1, 1), (2, 1). The
    // alternating heading keeps the segments from merging.
    const double x = (i + 1) / 2;
    const double y = i / 2;
    drawing.LineTo(x, y, i % 2 == 1 ? 0 : 90);
  }
  drawing.Finish();
  const std::vector<std::string> data = PathData(output.Text);
  ASSERT_GT(data.size(), 2u);
  EXPECT_EQ(drawing.PathCount(), data.size());
  std::string lastEnd;
  for (const std::string& d : data) {
    EXPECT_LE(d.size(), kLimit) << d;
    // Each element but the first starts where the one before ended.
    const std::size_t lastL = d.rfind('L');
    ASSERT_EQ(d.front(), 'M') << d;
    ASSERT_EQ(Occurrences(d, "M"), 1) << d;
    if (!lastEnd.empty()) {
      // The text between M and the first L is compared as written, so the continuing path must
      // repeat the last point digit for digit or a gap could show.
      EXPECT_EQ(d.substr(1, d.find('L') - 1), lastEnd) << d;
    }
    lastEnd = d.substr(lastL + 1);
  }
  // The last step, i = 100, is at (50, 50), which is 200.5 + 50 across and 200.5 - 50 down.
  EXPECT_EQ(lastEnd, "250.5 150.5");
  // Every corner of the staircase, joined across the elements, is there.
  std::string joined;
  for (const std::string& d : data) joined += d;
  // Exactly one L for each step shows that no segment was lost or written twice at a split.
  EXPECT_EQ(Occurrences(joined, "L"), 100);
}

TEST(SvgDrawingTest, HandsTheTextOverInBoundedPieces) {
  TextOutput output;
  SvgDrawing drawing(output, kSurfaceSize, kSurfaceSize);
  // A zigzag of a million segments: the file is megabytes, the pieces not.
  for (int i = 1; i <= 1000000; ++i) {
    // Each step crosses 100 units, so none is dropped although y rises by less than a thousandth.
    // The last y is 100, so the whole zigzag stays in the picture and no segment is clipped away.
    drawing.LineTo(i % 2 == 0 ? 0 : 100, i * 1e-4, i % 2 == 0 ? 180 : 0);
  }
  drawing.Finish();
  EXPECT_GT(output.Text.size(), 10000000u);
  ASSERT_GT(output.Pieces.size(), 100u);
  // The bound holds for each piece, so memory for pending text need not grow with the drawing.
  for (const std::size_t piece : output.Pieces) EXPECT_LE(piece, 64u * 1024);
  for (const std::string& d : PathData(output.Text)) EXPECT_LE(d.size(), kSvgPathDataLimit);
  // The two closing tags with their line ends are exactly 12 characters, which shows that Finish
  // handed over the tail as well.
  EXPECT_EQ(output.Text.substr(output.Text.size() - 12), "</g>\n</svg>\n");
}

}  // namespace
}  // namespace cherepakha
