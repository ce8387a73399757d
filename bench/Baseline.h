#pragma once

// Today's exact least-work run and unchecked floor, frozen, so that the
// engine is measured against the same marks in every run.

#include <cstdint>
#include <string_view>

#include "Surface.h"

namespace cherepakha {

inline constexpr int64_t kSurfacePixels = int64_t{kSurfaceSize} * kSurfaceSize;

// The frozen runs paint 32-bit words, as the surface did when they were
// frozen, so that their times keep their meaning.
using BaselinePixel = uint32_t;
inline constexpr BaselinePixel kBaselineWhite = 0xffffffffu;
inline constexpr BaselinePixel kBaselineBlack = 0xff000000u;

// Makes `pixels` what a reset in the designed window leaves: white, with the
// outline's top row and left column black; the rest of the outline lies
// outside the surface.
void ResetPixels(BaselinePixel* pixels);

struct BaselineResult {
  double X = 0;
  double Y = 0;
  double D = 0;
  const char* Stop = nullptr;  // why the run stopped before the end, or null
};

// Frozen as they stood on 2026-12-16, "today's" baseline and floor: the
// reference every later engine is timed against, so that a ratio in the
// README keeps its meaning. Change neither; write a new yardstick beside them
// instead.
//
// The least work an exact interpreter of a command string can do, written
// plainly as the yardstick the engine is timed against: on a surface
// `pixels` just reset, it draws what the engine draws and ends where the
// engine ends. It remembers the processor's cosine and sine per heading,
// does the extended multiply-add and the store to double, rounds the pixel
// half to even and draws a plain Bresenham line with a bounds test per pixel.
// Exactness includes the errors: it stops at the command where the engine
// would throw, having checked every store and rounding as the engine must,
// and says why in Stop. It keeps no status line and no activity text.
BaselineResult RunBaseline(std::string_view commands, double step, double angle, BaselinePixel* pixels);

// RunBaseline without the overflow tests of the stores to double, as the
// baseline was before it had to be exact for every string: the floor below
// which no exact interpreter can go, shown beside the exact baseline.
BaselineResult RunUncheckedBaseline(std::string_view commands, double step, double angle,
                                    BaselinePixel* pixels);

}  // namespace cherepakha
