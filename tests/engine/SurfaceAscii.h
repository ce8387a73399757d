#pragma once

// A stretch of the surface as text, so that a failing comparison shows the
// picture.

#include <string>

#include "Surface.h"

namespace cherepakha {

// The pixels left <= x < right, top <= y < bottom as rows of '#' (black) and
// '.' (white), each row ended by '\n', so a failing comparison shows the
// picture.
inline std::string Ascii(const Surface& surface, int left, int top, int right, int bottom) {
  std::string text = "\n";
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const Pixel p = surface.At(x, y);
      text += p == kBlack ? '#' : p == kWhite ? '.' : '?';
    }
    text += '\n';
  }
  return text;
}

}  // namespace cherepakha
