#pragma once

// "Подобрать шаг": the largest step, to three significant digits, with which
// an L-system's whole drawing stays on the surface, found by a few passes
// over the streamed expansion without building it.

#include <cstdint>
#include <string>

#include "LSystem.h"
#include "RunControl.h"
#include "TurtleState.h"

namespace cherepakha {

// A step fits when "Выполнить" with that step, the given angle and the
// system, started from the given turtle state with no saved states (as after
// start-up or "Очистить"), would raise no error, and the pixel of the start
// and of every position the turtle reaches (after each "F", and each state
// that "]" brings back) lies on the surface, 0 to 399 on both axes. A line
// joins two such pixels, so every pixel drawn lies on the surface too. The
// pen does not matter: every "F" draws.
//
// Positions grow in proportion to the step, so the steps that fit run from 0
// up to a limit; the answer is the largest m * 10^e with m from 100 to 999
// that fits, checked with the engine's own arithmetic.
enum class StepFitOutcome {
  Found,        // Step and StepText hold the answer
  AnyStepFits,  // nothing moves the turtle: no "F", or only headings past 2^63 radians
  NothingFits,  // the start is off the surface, or an error comes whatever the step
  Cancelled,
};

struct StepFit {
  StepFitOutcome Outcome = StepFitOutcome::NothingFits;
  // The text to type into the step field ("12.3", "0.00456", "1.23e-7"),
  // and the value that the field reads from it, which is the step checked.
  std::string StepText;
  double Step = 0;
  // The passes made over the expansion: one measuring it, then one per
  // step checked. Usually 2 or 3.
  int Passes = 0;
};

// Finds the step. With a control, progress counts commands walked over all
// passes against the expansion's length times the passes expected (a pass
// beyond them raises the total), and a cancel stops at the next check.
StepFit FitStep(const TTurtleState& start, double angle, const LSystemExpansion& expansion,
                RunControl* control = nullptr);

// Whether `step` fits, in one pass (see StepFitOutcome for what fits means).
bool StepFits(const TTurtleState& start, double angle, double step,
              const LSystemExpansion& expansion);

}  // namespace cherepakha
