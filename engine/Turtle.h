#pragma once

#include <array>
#include <cstdint>

#include "Extended.h"
#include "HeadingTable.h"
#include "StatusLine.h"
#include "Surface.h"
#include "TurtleState.h"

namespace cherepakha {

inline constexpr int kMaxSavedStates = 1000;

// The window's client size, which the reset outlines on the surface.
struct ClientSize {
  int64_t Width = 0;
  int64_t Height = 0;
};

// The turtle: its state, the saved-state stack, the surface it draws on and
// the status line it reports to.
//
// Moves and turns are computed in x87 extended precision and stored as
// doubles. A result that does not fit throws FloatError and leaves the
// state as far as it got: X already stored when Y fails, no line drawn, the
// status line not refreshed, the activity text left standing.
class Turtle {
 public:
  Turtle();

  const TTurtleState& State() const { return State_; }
  int32_t SavedCount() const { return SavedCount_; }
  const Surface& Canvas() const { return Surface_; }
  const StatusLine& Status() const { return Status_; }
  StatusLine& Status() { return Status_; }

  // Whitens the surface inside the client rectangle and outlines it in black,
  // puts the turtle at the centre heading right with the pen down, empties the
  // saved-state stack and refreshes the status line.
  void Reset(ClientSize client);

  // Walks `step` pixels along the heading and draws the line there.
  void GoAhead(double step);
  // Turns clockwise on screen by `angle` degrees; a negative angle turns left.
  void TurnRight(double angle);
  // Pushes the whole state. Throws StackFullError when all slots are taken;
  // the activity text is set either way.
  void Save();
  // Pops the top state and moves the surface's current point there without
  // drawing. With nothing saved it only sets the activity text.
  void Restore();
  // Refreshes panels 0-3 from the state and empties the activity panel.
  void WriteStatusBar() { Status_.Refresh(State_); }

 private:
  TTurtleState State_;
  std::array<TTurtleState, kMaxSavedStates> SavedStates_{};
  int32_t SavedCount_ = 0;
  Surface Surface_;
  StatusLine Status_;

  HeadingTable Headings_;
};

}  // namespace cherepakha
