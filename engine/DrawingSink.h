#pragma once

// What a drawing is: the moves the turtle tells whoever draws it. The 400 x
// 400 surface is drawn by the turtle itself; a sink is told the same moves
// in the same order, so a larger surface or a vector file shows exactly
// what the surface shows.

#include "ClientSize.h"

namespace cherepakha {

// A receiver of the turtle's moves, in the turtle's own coordinates (Y
// upwards, headings in degrees counter-clockwise), as computed: nothing is
// rounded to pixels here, so each sink maps positions onto its own grid.
//
// A move that fails (an overflow, a position outside the 64-bit pixel range)
// tells the sink nothing, as it draws nothing on the surface.
//
// The calls come from inside the turtle's loop, which keeps its state in
// registers and writes it back only at the end, so they cannot throw: a sink
// that can fail (a file that cannot be written) keeps its failure and says
// so when asked after the run.
class DrawingSink {
 public:
  virtual ~DrawingSink() = default;

  // The surface was whitened inside `client` and its outline drawn, as the
  // turtle's reset does; the turtle now stands at (0, 0).
  virtual void Reset(ClientSize client) noexcept = 0;

  // The turtle was set down at (x, y) without drawing: a restore of a saved
  // state, or a lift to a fitted start.
  virtual void JumpTo(double x, double y) noexcept = 0;

  // The turtle walked along `heading` from where it stood to (x, y), drawing
  // the line there. Consecutive calls with the same heading and no jump
  // between are one straight run.
  virtual void LineTo(double x, double y, double heading) noexcept = 0;
};

}  // namespace cherepakha
