#pragma once

// The status bar's five panels as texts, kept current by the turtle.

#include <array>
#include <cstdint>
#include <string>

#include "TurtleState.h"

namespace cherepakha {

// What the activity panel says: the turtle's current activity, or why a
// button refused to act.
enum class Activity : uint8_t {
  None,
  GoingForward,
  TurningRight,
  Saving,
  Restoring,
  CannotGoForward,
  CannotTurnRight,
  CannotRunLoop,
};

// The panel text for an activity, UTF-8; empty for Activity::None.
const char* ActivityText(Activity activity);

inline constexpr int kPanelCount = 5;
inline constexpr int kActivityPanel = 4;
using PanelTexts = std::array<std::string, kPanelCount>;

// The five panels of the status bar: "X=", "Y=", "D=" with the turtle's values
// at the last refresh, the pen flag, and the activity panel.
//
// A command string refreshes the panels at every move, millions of times in a
// click, while the panels are only looked at when the click ends. So a
// refresh keeps the values and the texts are formatted when asked for; what
// they show is the same as formatting at every refresh would show.
class StatusLine {
 public:
  // Panels 0-3 from the state, and the activity panel emptied.
  void Refresh(const TTurtleState& state) {
    // Field by field: a move has only just stored X and Y, and a whole-struct
    // copy reads them back in 16-byte pieces, which the processor cannot
    // forward from the two 8-byte stores and so waits for.
    Shown_.X = state.X;
    Shown_.Y = state.Y;
    Shown_.D = state.D;
    Shown_.PenDown = state.PenDown;
    HasValues_ = true;
    Activity_ = Activity::None;
  }

  void SetActivity(Activity activity) { Activity_ = activity; }
  Activity CurrentActivity() const { return Activity_; }

  // The text of panel 0 to 4. Before the first refresh panels 0-2 read "X=",
  // "Y=" and "D=" and panel 3 is empty.
  std::string PanelText(int panel) const;
  PanelTexts Panels() const;

 private:
  TTurtleState Shown_;
  bool HasValues_ = false;
  Activity Activity_ = Activity::None;
};

}  // namespace cherepakha
