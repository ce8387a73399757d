#pragma once

// "Подобрать шаг": the largest step, to three significant digits, with which
// a drawing's commands stay on the surface, and, when asked, the start that
// puts the drawing in the middle of it, found by a few passes over the
// commands without holding them.

#include <cstdint>
#include <optional>
#include <string>

#include "CommandSource.h"
#include "LSystem.h"
#include "RunControl.h"
#include "Surface.h"
#include "TurtleState.h"

namespace cherepakha {

// Where the fitted drawing starts.
enum class FitPlace {
  FromTurtle,  // where the turtle stands
  Centred,     // at a whole pixel the fit chooses, so that the drawing sits in the middle
};

// The surface a fit is made for and the margin it keeps free there. Position
// (0, 0) is the pixel (Width div 2, Height div 2), as on the drawing surface
// (OriginPixelOf), and the drawing must stay on columns Margin to
// Width - 1 - Margin and rows Margin to Height - 1 - Margin: with a margin of
// 8, a drawing on the 400 x 400 surface leaves 8 white pixels on every side.
struct FitArea {
  int64_t Width = kSurfaceSize;
  int64_t Height = kSurfaceSize;
  int64_t Margin = 0;
};

// The margin a centred fit keeps unless told otherwise: 2 % of the smaller
// side, rounded down, and at least one pixel, so 8 on the 400 x 400 surface
// and 1 on a 60 x 60 one; never so wide that no pixel is left between the
// margins (0 on a 2 x 2 surface).
constexpr int64_t DefaultFitMargin(int64_t width, int64_t height) {
  const int64_t side = width < height ? width : height;
  const int64_t margin = side / 50 > 1 ? side / 50 : 1;
  const int64_t widest = side > 0 ? (side - 1) / 2 : 0;
  return margin < widest ? margin : widest;
}

// A step fits when "Выполнить" with that step, the given angle and the
// commands, started from the given turtle state with no saved states (as
// after start-up or "Очистить"), would raise no error, and the pixel of the
// start and of every position the turtle reaches (after each "F", and each
// state that "]" brings back) lies within the area's margins. A line joins
// two such pixels, so every pixel drawn lies there too, and nothing drawn is
// clipped. The pen does not matter: every "F" draws.
//
// Positions grow in proportion to the step, so the steps that fit run from 0
// up to a limit; the answer is the largest m * 10^e with m from 100 to 999
// that fits, and every answer has passed a walk of the whole drawing with the
// engine's own arithmetic, from its very start.
enum class StepFitOutcome {
  Found,        // Step and StepText hold the answer, Start the centred start
  AnyStepFits,  // nothing moves the turtle: no "F", or only headings past 2^63 radians
  NothingFits,  // the start is off the area, or an error comes whatever the step
  Cancelled,
  SourceFailed,  // the commands ended early, a file that failed to read: its Failure says why
};

// A start the fit chose, in the turtle's positions: whole numbers, so whole
// pixels.
struct FitStart {
  double X = 0;
  double Y = 0;
  bool operator==(const FitStart&) const = default;
};

struct StepFit {
  StepFitOutcome Outcome = StepFitOutcome::NothingFits;
  // The text to type into the step field ("12.3", "0.00456", "1.23e-7"),
  // and the value that the field reads from it, which is the step checked.
  std::string StepText;
  double Step = 0;
  // The passes made over the commands: one measuring them, then one per
  // step checked. Usually 2, at most 3 but where rounding misleads the
  // measure.
  int Passes = 0;
  // Where a centred drawing starts, whole pixels from the surface's centre;
  // nothing from the turtle, which stays where it stands.
  std::optional<FitStart> Start;
};

// Finds the step, and with FitPlace::Centred the start, for `commands` at
// `angle` with the heading of `turtle` (its position too, from the turtle).
// Centred, the start is the whole pixel nearest to the one that puts the
// middle of the drawing's extent, as the measure finds it, on the middle of
// the area, so the drawing's pixels lie centred within a pixel. With a
// control, progress counts commands over all passes against the length the
// source gives times the passes expected (a pass beyond them raises the
// total), and a cancel stops at the next check.
StepFit FitStep(const TTurtleState& turtle, double angle, CommandSource& commands, FitPlace place,
                const FitArea& area, RunControl* control = nullptr);

// FitStep from the turtle, on the whole 400 x 400 surface, for an L-system.
StepFit FitStep(const TTurtleState& start, double angle, const LSystemExpansion& expansion,
                RunControl* control = nullptr);

// Whether `step` fits from `start`, in one pass (see StepFitOutcome for what
// fits means); false too when the source fails part-way.
bool StepFits(const TTurtleState& start, double angle, double step, CommandSource& commands,
              const FitArea& area);

// StepFits on the whole 400 x 400 surface, for an L-system.
bool StepFits(const TTurtleState& start, double angle, double step,
              const LSystemExpansion& expansion);

}  // namespace cherepakha
