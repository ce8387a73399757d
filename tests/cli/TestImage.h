#pragma once

// Reading back the PNG files the renderer writes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Surface.h"

namespace cherepakha {

// A pixel of a file decoded to 0xffRRGGBB.
using Rgb = uint32_t;

// The colour a surface pixel of grey level `grey` has in a file.
constexpr Rgb RgbOf(Pixel grey) {
  return 0xff000000u | Rgb{grey} * 0x010101u;
}

// A PNG file as the tests see it: the header fields as stored and the pixels
// decoded.
struct TestImage {
  uint32_t Width = 0;
  uint32_t Height = 0;
  int BitDepth = 0;
  int ColorType = 0;  // 2 is RGB, 6 RGBA, 0 grey
  std::vector<Rgb> Pixels;

  Rgb At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// Reads a PNG with libpng; nullopt when the file is missing or not a PNG.
std::optional<TestImage> ReadTestImage(const std::string& path);

// The pixels left <= x <= right, top <= y <= bottom as rows of '#' (black),
// '.' (white) and '?' (anything else), each row ending in '\n'.
std::string AsciiGrid(const TestImage& image, int left, int top, int right, int bottom);

// How many pixels are black.
int CountBlack(const TestImage& image);

}  // namespace cherepakha
