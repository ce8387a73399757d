#include "PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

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

}  // namespace
}  // namespace cherepakha
