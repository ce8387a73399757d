#pragma once

// What a drawing is: the moves the turtle tells whoever draws it. The 400 x
// 400 surface is drawn by the turtle itself; a sink is told the same moves
// in the same order, so a larger surface or a vector file shows exactly
// what the surface shows.

#include <span>

#include "ClientSize.h"
#include "PixelPoint.h"

namespace cherepakha {

// A move as the turtle tells it among others: a line to (X, Y) along
// Heading, or a jump there without drawing. Pixel is where (X, Y) lands on
// the 400 x 400 surface's grid (TryPixelOf), which the turtle has worked out
// already: a surface of another size draws the same pixels shifted, rather
// than rounding each position again.
struct ToldMove {
  double X = 0;
  double Y = 0;
  double Heading = 0;
  bool Jump = false;
  PixelPoint Pixel;
};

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

  // The moves of a stretch of commands, in order, as the turtle's loop
  // gathers them: one call where there would be one a move, so a sink whose
  // work per move is small (a surface) can keep it in a loop of its own.
  // Calls JumpTo and LineTo in turn unless a sink knows better.
  virtual void Told(std::span<const ToldMove> moves) noexcept {
    for (const ToldMove& move : moves) {
      if (move.Jump) {
        JumpTo(move.X, move.Y);
      } else {
        LineTo(move.X, move.Y, move.Heading);
      }
    }
  }
};

}  // namespace cherepakha
