#include "CommandRun.h"

#include <algorithm>

namespace cherepakha {
namespace {

void Run(Turtle& turtle, std::string_view commands, double step, double angle) {
  for (const char command : commands) {
    switch (command) {
      case 'F': turtle.GoAhead(step); break;
      case '+': turtle.TurnRight(angle); break;
      case '-': turtle.TurnRight(-angle); break;
      case '[': turtle.Save(); break;
      case ']': turtle.Restore(); break;
      default: break;
    }
  }
}

}  // namespace

RunOutcome RunCommands(Turtle& turtle, std::string_view commands, double step, double angle,
                       RunControl* control) {
  if (control == nullptr) {
    Run(turtle, commands, step, angle);
    return RunOutcome::Completed;
  }
  const uint64_t total = commands.size();
  for (uint64_t done = 0; done < total;) {
    if (!control->Continue(done, total)) return RunOutcome::Cancelled;
    const uint64_t length = std::min<uint64_t>(RunControl::kCheckInterval, total - done);
    Run(turtle, commands.substr(done, length), step, angle);
    done += length;
  }
  control->Continue(total, total);
  return RunOutcome::Completed;
}

}  // namespace cherepakha
