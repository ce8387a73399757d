#pragma once

// The drawings the benchmarks time.

#include <cstdint>
#include <string_view>

#include "LSystem.h"
#include "LSystemWalk.h"

namespace cherepakha {

// The L-system drawings the benchmarks time, with the step and angle they are
// drawn with.
struct DrawingRecipe {
  const char* Name;
  LSystem System;
  uint32_t Rounds;
  uint32_t SmokeRounds;
  double Step;
  double Angle;
};

inline const DrawingRecipe kDrawings[] = {
    {"Plant", {"X", {{'X', "F+[[X]-X]-F[-FX]+X"}, {'F', "FF"}}}, 10, 4, 0.5, 25},
    {"Dragon", {"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}}, 22, 10, 0.3, 90},
    {"Koch", {"F++F++F", {{'F', "F-F++F-F"}}}, 9, 4, 0.1, 60},
    {"Levy", {"F", {{'F', "+F--F+"}}}, 22, 8, 0.3, 45},
    {"Hilbert", {"A", {{'A', "+BF-AFA-FB+"}, {'B', "-AF+BFB+FA-"}}}, 11, 4, 0.2, 90},
    // Koch at an angle whose turns are not exact in double arithmetic from
    // a heading of 0: its blocks run their bytes.
    {"KochInexact", {"F++F++F", {{'F', "F-F++F-F"}}}, 9, 4, 0.1, 0.1},
    // "F+F+F...": a slow curve on which every move has a heading never met
    // before. Step 2^-13 and angle 2^-23 are exact in decimal, so any reader
    // of their printed form gets the same doubles.
    {"Drift", {"F", {{'F', "F+F"}}}, 20, 8, 0x1p-13, 0x1p-23},
};

// The drawing called `name`, or nullptr.
inline const DrawingRecipe* FindDrawing(std::string_view name) {
  for (const DrawingRecipe& recipe : kDrawings) {
    if (name == recipe.Name) return &recipe;
  }
  return nullptr;
}

}  // namespace cherepakha
