/*
 * Turns a PNG on disk into a TestImage, with size, bit depth and colour type taken from the raw
 * header and the pixels from libpng, then shows those pixels as text or counts the black ones. A
 * read that fails at any step gives nullopt, not a half-filled image. The text and the count
 * compare whole 0xffRRGGBB values, so a near-black pixel is not black.
 */
#include "TestImage.h"

#include <png.h>

#include <fstream>
#include <iterator>

namespace cherepakha {
namespace {

// Needs four bytes from `at` on. Without the cast, a byte of 0x80 or more would be negative where
// char is signed and spoil the higher bytes. 00 00 01 90 gives 400.
uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

std::optional<TestImage> ReadTestImage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  // The header is read from the bytes themselves: libpng's simplified reader
  // would convert any bit depth or colour type without saying which it met.
  // Signature (8 bytes), then the IHDR chunk: length 13, "IHDR", width,
  // height, bit depth, colour type.
  if (bytes.size() < 33 ||
      png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return std::nullopt;
  }
  TestImage image;
  // The 33 bytes asked for above are the signature and the whole IHDR chunk, 8 + 4 + 4 + 13 + 4,
  // so offsets 16 to 25 exist.
  image.Width = BigEndian32(bytes, 16);
  image.Height = BigEndian32(bytes, 20);
  image.BitDepth = static_cast<unsigned char>(bytes[24]);
  image.ColorType = static_cast<unsigned char>(bytes[25]);

  png_image decoder{};
  decoder.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&decoder, bytes.data(), bytes.size())) return std::nullopt;
  // Set after the header is read, since that call stores the file's own format here.
  decoder.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(decoder));
  if (!png_image_finish_read(&decoder, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&decoder);
    return std::nullopt;
  }
  image.Pixels.resize(static_cast<std::size_t>(decoder.width) * decoder.height);
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
    image.Pixels[i] = 0xff000000u | uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 |
                      uint32_t{rgb[3 * i + 2]};
  }
  return image;
}

// Both ends are included, so 0 to 2 gives three characters a row. The range must lie inside the
// image: At checks no bounds.
std::string AsciiGrid(const TestImage& image, int left, int top, int right, int bottom) {
  std::string grid;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const Rgb pixel = image.At(x, y);
      grid += pixel == RgbOf(kBlack) ? '#' : pixel == RgbOf(kWhite) ? '.' : '?';
    }
    grid += '\n';
  }
  return grid;
}

int CountBlack(const TestImage& image) {
  int count = 0;
  for (const Rgb pixel : image.Pixels) count += pixel == RgbOf(kBlack) ? 1 : 0;
  return count;
}

}  // namespace cherepakha
