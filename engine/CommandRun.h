#pragma once

// The command string's run on the turtle: one pass over the bytes, decoded
// by DecodeCommands (CommandDecode.h) into the turtle's moves, in stretches
// that skip the moves' tests where nothing can fail.

#include <string_view>

#include "RunControl.h"
#include "Turtle.h"

namespace cherepakha {

enum class RunOutcome { Completed, Cancelled };

// Runs a command string once, byte by byte: "F" walks `step`, "+" turns right
// by `angle`, "-" turns left by it, "[" saves the turtle and "]" restores it;
// every other byte is skipped, so UTF-8 text passes through harmlessly.
// An error from a command (FloatError, StackFullError) ends the run there and
// propagates; the commands before it keep their effect. With a control, the
// run reports its progress and stops when cancelled, keeping what it did.
RunOutcome RunCommands(Turtle& turtle, std::string_view commands, double step, double angle,
                       RunControl* control = nullptr);

}  // namespace cherepakha
