#include "PngFile.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <vector>

namespace cherepakha {
namespace {

// Where libpng's error callback leaves its message for the caller.
struct PngFailure {
  char Message[200] = "";
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->Message, sizeof failure->Message, "%s", message);
  png_longjmp(png, 1);
}

// libpng's warnings concern images it reads; there is nobody to tell.
void OnPngWarning(png_structp, png_const_charp) {}

// The image an encoding writes: its header's fields and a function that
// hands out row y ready for libpng, or null to stop (a cancel).
struct PngImage {
  png_uint_32 Width = 0;
  png_uint_32 Height = 0;
  int BitDepth = 8;
  int ColorType = PNG_COLOR_TYPE_RGB;
  png_bytep (*RowAt)(void* context, png_uint_32 y) = nullptr;
  void* Context = nullptr;
};

// Encodes `image` into `file` a row at a time. libpng reports an error by a
// longjmp back to the setjmp here, which would skip destructors, so this
// frame holds nothing that has one; the caller owns the rows.
bool EncodeImage(std::FILE* file, const PngImage& image, PngFailure& failure) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
  if (png == nullptr) {
    std::snprintf(failure.Message, sizeof failure.Message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(failure.Message, sizeof failure.Message, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, image.Width, image.Height, image.BitDepth, image.ColorType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < image.Height; ++y) png_write_row(png, image.RowAt(image.Context, y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// A bit surface's rows as one-bit greyscale, one buffer reused, with
// progress counted in pixels, as a run counts commands, so that the
// progress line's rate reads in millions.
struct BitRows {
  const BitSurface& Surface;
  png_bytep Row;
  RunControl* Control;

  static png_bytep At(void* context, png_uint_32 y) {
    auto& rows = *static_cast<BitRows*>(context);
    const auto width = static_cast<uint64_t>(rows.Surface.Width());
    const auto height = static_cast<uint64_t>(rows.Surface.Height());
    if (rows.Control != nullptr) rows.Control->Continue(y * width, height * width);
    // The surface's set bit is black, the file's 0 is.
    rows.Surface.CopyRow(static_cast<int64_t>(y), rows.Row);
    const std::size_t bytes = rows.Surface.BytesPerRow();
    for (std::size_t i = 0; i < bytes; ++i) rows.Row[i] = static_cast<png_byte>(~rows.Row[i]);
    return rows.Row;
  }
};

}  // namespace

std::optional<std::string> PngFile::Finish(const BitSurface& surface, RunControl* control) {
  if (File_.Stream() == nullptr) {
    if (std::optional<std::string> error = File_.Open()) return error;
  }
  std::vector<png_byte> row(surface.BytesPerRow());
  BitRows rows{surface, row.data(), control};
  const PngImage image{static_cast<png_uint_32>(surface.Width()),
                       static_cast<png_uint_32>(surface.Height()),
                       1,
                       PNG_COLOR_TYPE_GRAY,
                       &BitRows::At,
                       &rows};
  PngFailure failure;
  const bool encoded = EncodeImage(File_.Stream(), image, failure);
  if (encoded && control != nullptr) {
    const auto pixels =
        static_cast<uint64_t>(surface.Width()) * static_cast<uint64_t>(surface.Height());
    control->Continue(pixels, pixels);
  }
  if (!encoded) {
    return File_.Fail(std::ferror(File_.Stream()) != 0 ? SystemFailure(errno)
                                                       : DetailFailure(failure.Message));
  }
  return File_.Finish();
}

std::optional<std::string> PngFile::Write(const Surface& surface) {
  if (std::optional<std::string> error = Finish(surface)) return error;
  return Place();
}

std::optional<std::string> PngFile::Finish(const Surface& surface) {
  if (File_.Stream() == nullptr) {
    if (std::optional<std::string> error = File_.Open()) return error;
  }

  // The file stays RGB, as viewers and scripts have always read it: a grey
  // byte becomes equal R, G and B.
  constexpr std::size_t kRowBytes = std::size_t{kSurfaceSize} * 3;
  std::vector<png_byte> bytes(kRowBytes * kSurfaceSize);
  std::vector<png_bytep> rows(kSurfaceSize);
  const Pixel* pixel = surface.Bits();
  for (std::size_t y = 0; y < kSurfaceSize; ++y) {
    png_bytep row = &bytes[y * kRowBytes];
    rows[y] = row;
    for (std::size_t x = 0; x < kSurfaceSize; ++x, ++pixel) {
      row[3 * x] = *pixel;
      row[3 * x + 1] = *pixel;
      row[3 * x + 2] = *pixel;
    }
  }

  const PngImage image{
      kSurfaceSize,
      kSurfaceSize,
      8,
      PNG_COLOR_TYPE_RGB,
      [](void* context, png_uint_32 y) { return static_cast<png_bytep*>(context)[y]; },
      rows.data()};
  PngFailure failure;
  if (!EncodeImage(File_.Stream(), image, failure)) {
    return File_.Fail(std::ferror(File_.Stream()) != 0 ? SystemFailure(errno)
                                                       : DetailFailure(failure.Message));
  }
  return File_.Finish();
}

std::optional<std::string> WritePng(const std::string& path, const Surface& surface) {
  PngFile file(path);
  return file.Write(surface);
}

}  // namespace cherepakha
