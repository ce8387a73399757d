#pragma once

// The renderer as a function of its arguments, so that tests can run it in
// their own process.

#include <span>
#include <string_view>

namespace cherepakha {

// The whole renderer: parses `args` (the arguments after the program name),
// reads the command files, opens the image and the file for --save-algo,
// runs the actions on a fresh form (with a progress line when standard error
// is a terminal), writes the image and the command field, then prints the
// error reports on standard error and the five panels on standard output. Returns the exit status:
// 0, 1 when an error report was shown, 2 for a usage error, which prints one line on standard error
// and neither panels nor image. Running out of memory prints one line naming what could not be
// done ("cannot read 'big.txt': Cannot allocate memory") and returns 1, every file as it was.
int RenderMain(std::span<const std::string_view> args);

}  // namespace cherepakha
