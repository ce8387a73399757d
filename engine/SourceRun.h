#pragma once

// Running a command source, which holds its text or produces it a piece at
// a time, exactly as the same text held whole would run.

#include "CommandRun.h"
#include "CommandSource.h"
#include "RunControl.h"
#include "Turtle.h"

namespace cherepakha {

// Runs a source's text from its start as RunCommands runs the same text held
// whole: it is taken a piece at a time into one buffer, reused, and each
// piece goes through RunCommands; a text the source holds goes through
// RunCommands where it lies. The turtle, the surface, the status line,
// an error (FloatError, StackFullError, which propagate) and the place where
// it stops are all as for the held text. With a control, progress counts
// bytes of the whole text against the length Restart gave, and a cancel
// stops the run at the same checks as a held text's.
RunOutcome RunSource(Turtle& turtle, CommandSource& source, double step, double angle,
                     RunControl* control = nullptr);

}  // namespace cherepakha
