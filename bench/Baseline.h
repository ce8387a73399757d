#pragma once

#include <cstdint>
#include <string_view>

#include "Surface.h"

namespace cherepakha {

inline constexpr int64_t kSurfacePixels = int64_t{kSurfaceSize} * kSurfaceSize;

// Makes `pixels` what a reset in the designed window leaves: white, with the
// outline's top row and left column black; the rest of the outline lies
// outside the surface.
void ResetPixels(Pixel* pixels);

struct BaselineResult {
  double X = 0;
  double Y = 0;
  double D = 0;
  bool StackFull = false;  // a "[" found all saved states taken; the run stopped there
};

// The least work an exact interpreter of a command string can do, written
// plainly as the yardstick the engine is timed against: on a surface
// `pixels` just reset, it draws what the engine draws and ends where the
// engine ends, for strings that raise no floating-point error (it does not
// look for overflow). It remembers the processor's cosine and sine per
// heading, does the extended multiply-add and the store to double, rounds
// the pixel half to even and draws a plain Bresenham line with a bounds test
// per pixel. It keeps no status line.
BaselineResult RunBaseline(std::string_view commands, double step, double angle, Pixel* pixels);

}  // namespace cherepakha
