#include "PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "BitSurface.h"
#include "RunControl.h"
#include "Surface.h"
#include "TempDir.h"
#include "TestImage.h"

namespace cherepakha {
namespace {

// A surface no flip or transpose leaves unchanged: blocks of three greys, an
// outline touching the left and top edges only, and an 'F' of lines.
Surface AsymmetricSurface() {
  Surface surface;
  surface.SetBrushColor(0x10);
  surface.Rectangle(0, 0, 150, 90);
  surface.SetBrushColor(0xc0);
  surface.Rectangle(300, 20, 390, 60);
  surface.SetBrushColor(0x7f);
  surface.Rectangle(17, 250, 30, 399);
  surface.MoveTo({200, 300});
  surface.LineTo({200, 200});
  surface.LineTo({260, 200});
  surface.MoveTo({200, 250});
  surface.LineTo({240, 250});
  surface.MoveTo({399, 399});
  surface.LineTo({350, 380});
  return surface;
}

TEST(PngFile, RoundTripKeepsEveryPixel) {
  const TempDir dir;
  const Surface surface = AsymmetricSurface();
  const std::string path = dir.File("picture.png");
  ASSERT_EQ(WritePng(path, surface), std::nullopt);

  const std::optional<TestImage> image = ReadTestImage(path);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->Width, 400u);
  EXPECT_EQ(image->Height, 400u);
  EXPECT_EQ(image->BitDepth, 8);
  EXPECT_EQ(image->ColorType, 2);  // RGB, no alpha

  int mismatches = 0;
  for (int y = 0; y < kSurfaceSize; ++y) {
    for (int x = 0; x < kSurfaceSize; ++x) {
      if (image->At(x, y) != RgbOf(surface.At(x, y)) && ++mismatches <= 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") reads " << std::hex << image->At(x, y)
                      << ", drawn " << int{surface.At(x, y)};
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  // The fixture must hold what the comparison is meant to catch.
  const std::set<Rgb> colours(image->Pixels.begin(), image->Pixels.end());
  EXPECT_EQ(colours,
            (std::set<Rgb>{RgbOf(kWhite), RgbOf(kBlack), RgbOf(0x10), RgbOf(0xc0), RgbOf(0x7f)}));
}

TEST(PngFile, ReportsOutputsThatCannotBeWritten) {
  const TempDir dir;
  const struct {
    std::string Path;
    const char* Exercises;
  } rows[] = {
      {dir.File("missing/picture.png"), "a directory that does not exist"},
      {dir.Path(), "a directory in the file's place"},
      {"/dev/full", "a device that refuses every byte: found only when the buffer is flushed"},
  };
  const Surface surface = AsymmetricSurface();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Exercises);
    const std::optional<std::string> error = WritePng(row.Path, surface);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->rfind("cannot write '" + row.Path + "': ", 0), 0u) << *error;
  }
  // A failed write removes only regular files.
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

TEST(PngFile, OpenedFileIsWrittenAndKept) {
  const TempDir dir;
  const std::string path = dir.Write("old.png", "not a picture");
  {
    PngFile file(path);
    ASSERT_EQ(file.Open(), std::nullopt);
    ASSERT_EQ(file.Write(AsymmetricSurface()), std::nullopt);
  }
  const std::optional<TestImage> image = ReadTestImage(path);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->At(1, 1), RgbOf(0x10));
}

// A bit surface no flip leaves unchanged, 37 pixels wide so that a row
// ends inside a byte: an outline along the top and left, an 'F' and a
// diagonal.
BitSurface AsymmetricBits() {
  BitSurface surface(37, 11);
  surface.Reset({60, 60});
  surface.DrawLine({10, 9}, {10, 2});
  surface.DrawLine({10, 2}, {16, 2});
  surface.DrawLine({10, 5}, {14, 5});
  surface.DrawLine({36, 10}, {20, 1});
  return surface;
}

// Records what a writer reports.
class Reports final : public RunControl {
 public:
  std::vector<std::pair<uint64_t, uint64_t>> Seen;

 protected:
  void OnProgress(uint64_t done, uint64_t total) override { Seen.emplace_back(done, total); }
};

TEST(PngFile, BitSurfaceIsWrittenAsOneBitGreyKeepingEveryPixel) {
  const TempDir dir;
  const BitSurface surface = AsymmetricBits();
  const std::string path = dir.Write("poster.png", "not a picture");
  Reports reports;
  {
    PngFile file(path);
    ASSERT_EQ(file.Open(), std::nullopt);
    ASSERT_EQ(file.Finish(surface, &reports), std::nullopt);
    // Finished but not placed: the old file is still there.
    EXPECT_EQ(ReadAll(path), "not a picture");
    ASSERT_EQ(file.Place(), std::nullopt);
  }
  const std::optional<TestImage> image = ReadTestImage(path);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->Width, 37u);
  EXPECT_EQ(image->Height, 11u);
  EXPECT_EQ(image->BitDepth, 1);
  EXPECT_EQ(image->ColorType, 0);  // grey
  int mismatches = 0;
  int black = 0;
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 37; ++x) {
      black += surface.IsBlack(x, y) ? 1 : 0;
      if (image->At(x, y) != RgbOf(surface.At(x, y)) && ++mismatches <= 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(CountBlack(*image), black);
  EXPECT_EQ(AsciiGrid(*image, 9, 0, 17, 6),
            "#########\n"
            ".........\n"
            ".######..\n"
            ".#.......\n"
            ".#.......\n"
            ".####....\n"
            ".#.......\n");
  // The pixels of the rows before each row as it is written, then all of them.
  ASSERT_EQ(reports.Seen.size(), 12u);
  for (uint64_t row = 0; row <= 11; ++row) {
    EXPECT_EQ(reports.Seen[row], (std::pair<uint64_t, uint64_t>{row * 37, 11 * 37}));
  }
}

TEST(PngFile, BitSurfaceThatCannotBeWrittenLeavesThePathAlone) {
  const TempDir dir;
  const BitSurface surface = AsymmetricBits();
  for (const std::string& path : {dir.File("missing/poster.png"), std::string("/dev/full")}) {
    SCOPED_TRACE(path);
    PngFile file(path);
    std::optional<std::string> error = file.Open();
    if (!error) error = file.Finish(surface);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->rfind("cannot write '" + path + "': ", 0), 0u) << *error;
  }
  EXPECT_EQ(Names(dir), std::set<std::string>{});
}

}  // namespace
}  // namespace cherepakha
