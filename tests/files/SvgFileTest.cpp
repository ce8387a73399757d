/*
 * Checks the SVG writer by drawing through its sink and reading the file back with Qt's XML
 * reader, so a document that is not well formed fails. The steps have a fixed order: open the
 * AtomicFile, build the SvgFile on it, draw, call Finish to end the document, then Place to put it
 * at its path. The other tests break that chain with a failed write or by leaving early, and
 * expect the path to hold what it held before, with nothing left beside it.
 */
#include "SvgFile.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "Surface.h"
#include "TempDir.h"

namespace cherepakha {
namespace {

// The ending must be exactly the last dot and three letters. The last row has a Cyrillic letter
// that looks like a Latin one, so its bytes do not match.
TEST(SvgFile, KnowsAnSvgNameByItsEndingInAnyCase) {
  const struct {
    std::string_view Path;
    bool Svg;
  } rows[] = {
      {"a.svg", true},        {"A.SVG", true},         {"dir/b.Svg", true},
      {".svg", true},         {"svg", false},          {"a.svgz", false},
      {"a.svg.png", false},   {"a.sv", false},         {"", false},
      {"a_svg", false},       {"picture.svg/", false}, {"a.\xd1\x81vg", false},
  };
  for (const auto& row : rows) EXPECT_EQ(IsSvgFileName(row.Path), row.Svg) << row.Path;
}

// What an XML reader makes of a file: the elements in order, as "name" or
// "name d=..." for paths, or the reader's error.
struct ParsedSvg {
  std::vector<std::string> Elements;
  std::string Error;
  std::string Width, Height, ViewBox, Version;
};

ParsedSvg Parse(const std::string& bytes) {
  ParsedSvg parsed;
  // fromRawData does not copy, so the bytes must outlive the reader; here both end with the call.
  QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // atEnd() is also true after an error, so a broken document ends the loop and is reported below.
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const std::string name = xml.name().toString().toStdString();
    if (name == "svg") {
      const QXmlStreamAttributes a = xml.attributes();
      parsed.Width = a.value(QStringLiteral("width")).toString().toStdString();
      parsed.Height = a.value(QStringLiteral("height")).toString().toStdString();
      parsed.ViewBox = a.value(QStringLiteral("viewBox")).toString().toStdString();
      parsed.Version = a.value(QStringLiteral("version")).toString().toStdString();
      if (xml.namespaceUri() != QStringLiteral("http://www.w3.org/2000/svg")) {
        parsed.Error = "not in the SVG namespace";
      }
    }
    // Only paths keep their geometry. Rectangles and lines are recorded by name, which checks
    // their number and order but not their places.
    parsed.Elements.push_back(
        name == "path" ? name + " " + xml.attributes().value(QStringLiteral("d")).toString().toStdString()
                       : name);
  }
  // A syntax error replaces the namespace message, as it is the more basic fault.
  if (xml.hasError()) parsed.Error = xml.errorString().toStdString();
  return parsed;
}

TEST(SvgFile, WritesAWellFormedSvgDocumentOfThePicturesSize) {
  const TempDir dir;
  const std::string path = dir.File("drawing.svg");
  AtomicFile file(path);
  ASSERT_EQ(file.Open(), std::nullopt);
  SvgFile svg(file, kSurfaceSize, kSurfaceSize);
  DrawingSink& sink = svg.Sink();
  // The origin is the middle of the surface and y grows upwards: (10, 10) is written as 210.5
  // 190.5, from 200.5 + 10 and 200.5 - 10. A jump starts a new M part within the same path, while
  // a reset starts a new group of elements and a new path.
  sink.Reset(kDesignedClient);
  sink.LineTo(10, 0, 0);
  sink.LineTo(10, 10, 90);
  sink.JumpTo(0, 0);
  sink.LineTo(-10, 0, 180);
  sink.Reset({100, 50});
  // This move runs far below the surface: 200.5 + 300 would be 500.5, but the line is expected to
  // end at 401, just past the edge at 400.
  sink.LineTo(0, -300, 270);
  ASSERT_EQ(svg.Finish(), std::nullopt);
  ASSERT_EQ(file.Place(), std::nullopt);

  const ParsedSvg parsed = Parse(ReadAll(path));
  EXPECT_EQ(parsed.Error, "");
  EXPECT_EQ(parsed.Version, "1.1");
  EXPECT_EQ(parsed.Width, "400");
  EXPECT_EQ(parsed.Height, "400");
  EXPECT_EQ(parsed.ViewBox, "0 0 400 400");
  const std::vector<std::string> expected = {
      "svg", "rect", "g",
      // The first reset: the designed client's fill and the two sides the
      // surface shows.
      "rect", "line", "line",
      "path M200.5 200.5L210.5 200.5L210.5 190.5M200.5 200.5L190.5 200.5",
      // The second: a client inside the surface, outlined on four sides.
      "rect", "line", "line", "line", "line",
      "path M200.5 200.5L200.5 401"};
  EXPECT_EQ(parsed.Elements, expected);
}

TEST(SvgFile, AFailedWriteLeavesThePathAsItWas) {
  // A drawing of about a megabyte: the writes fail on the way, long before
  // the end, and the moves after the failure are told to nothing.
  const struct {
    const char* Exercises;
    bool Existing;
  } rows[] = {{"a new file", false}, {"an existing file", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Exercises);
    const TempDir dir;
    const std::string path = dir.File("drawing.svg");
    if (row.Existing) dir.Write("drawing.svg", "kept");
    std::optional<FileFailure> failure;
    {
      // Declared before the file so that it is destroyed after it: the limit still holds while the
      // AtomicFile is being dropped.
      const FileSizeLimit full(4096);
      AtomicFile file(path);
      ASSERT_EQ(file.Open(), std::nullopt);
      SvgFile svg(file, kSurfaceSize, kSurfaceSize);
      for (int i = 1; i <= 100000; ++i) {
        // Goes back and forth between x = 0 and x = 100 while y creeps up by 0.001, with heading 0
        // on the way out and 180 on the way back, so that each move adds to the drawing.
        svg.Sink().LineTo(i % 2 == 0 ? 0 : 100, i * 1e-3, i % 2 == 0 ? 180 : 0);
      }
      // The drawing calls return nothing, so an earlier write failure comes out here. Place is
      // called only after a clean Finish, otherwise half a drawing would replace the old file.
      failure = svg.Finish();
      if (!failure) failure = file.Place();
    }
    EXPECT_EQ(failure, SystemFailure(EFBIG));
    const std::set<std::string> left =
        row.Existing ? std::set<std::string>{"drawing.svg"} : std::set<std::string>{};
    // Checked after the inner block, once the AtomicFile is gone, because its temporary file must
    // be gone by then too.
    EXPECT_EQ(Names(dir), left);
    if (row.Existing) {
      EXPECT_EQ(ReadAll(path), "kept");
    }
  }
}

TEST(SvgFile, APictureNeverFinishedLeavesThePathAsItWas) {
  const TempDir dir;
  const std::string path = dir.Write("drawing.svg", "kept");
  {
    AtomicFile file(path);
    ASSERT_EQ(file.Open(), std::nullopt);
    SvgFile svg(file, kSurfaceSize, kSurfaceSize);
    // Neither Finish nor Place follows, so the end of the block alone has to discard the drawing.
    svg.Sink().LineTo(10, 0, 0);
    // Cancelled: the file is dropped unfinished.
  }
  EXPECT_EQ(ReadAll(path), "kept");
  EXPECT_EQ(Names(dir), std::set<std::string>{"drawing.svg"});
}

}  // namespace
}  // namespace cherepakha
