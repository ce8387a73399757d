#pragma once

namespace cherepakha {

// Where the turtle is, in surface pixels from the surface centre with Y
// upwards, and where it heads, in degrees: 0 towards +X, larger values
// counter-clockwise on screen, never wrapped past +-360.
struct TTurtleState {
  double X = 0;
  double Y = 0;
  double D = 0;
  bool PenDown = true;
};

}  // namespace cherepakha
