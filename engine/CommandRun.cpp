#include "CommandRun.h"

#include <algorithm>

namespace cherepakha {
namespace {

void Run(Turtle& turtle, std::string_view commands, double step, double angle) {
  // Captured by value, so that the loop does not read them through a pointer.
  const double left = -angle;
  turtle.Batch([commands, step, angle, left](Turtle::Moves& moves) {
    for (const char command : commands) {
      bool goOn = true;
      switch (command) {
        case 'F': goOn = moves.GoAhead(step); break;
        case '+': goOn = moves.TurnRight(angle); break;
        case '-': goOn = moves.TurnRight(left); break;
        case '[': goOn = moves.Save(); break;
        case ']': goOn = moves.Restore(); break;
        default: break;
      }
      if (!goOn) [[unlikely]] {
        return;
      }
    }
  });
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
