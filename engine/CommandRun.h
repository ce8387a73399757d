#pragma once

#include <string_view>

#include "Turtle.h"

namespace cherepakha {

// Runs a command string once, byte by byte: "F" walks `step`, "+" turns right
// by `angle`, "-" turns left by it, "[" saves the turtle and "]" restores it;
// every other byte is skipped, so UTF-8 text passes through harmlessly.
// An error from a command (FloatError, StackFullError) ends the run there and
// propagates; the commands before it keep their effect.
void RunCommands(Turtle& turtle, std::string_view commands, double step, double angle);

}  // namespace cherepakha
