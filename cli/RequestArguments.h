#pragma once

// A request written back as the command line that asks for it, so that a
// request can be passed on, logged or checked against its parse.

#include <string>
#include <vector>

#include "RenderArguments.h"

namespace cherepakha {

// Arguments (after the program name) that ParseRenderArguments reads back as
// `request`: the actions in order, each value as a separate argument so that
// any bytes pass ("--ahead", "-10"), then -o, --save-algo, a --client
// other than the size's default, and a --size other than 400x400. An L-system is written as its --axiom, its rules
// and always its --iterations; a collection as its --lsystem, then --entry
// and --iterations when given. A listing is its --list-entries.
std::vector<std::string> RequestArguments(const RenderRequest& request);

}  // namespace cherepakha
