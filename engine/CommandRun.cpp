#include "CommandRun.h"

#include <algorithm>

#include "CommandDecode.h"

namespace cherepakha {
namespace {

// The commands run between two decisions whether the moves need their tests.
// Short enough that a bound from the stretch's length stays tight, long
// enough that deciding costs nothing beside running.
constexpr std::size_t kStretchSize = RunControl::kCheckInterval;

void RunStretch(Turtle& turtle, std::string_view commands, double step, double angle) {
  // Captured by value, so that the loop does not read them through a pointer.
  const double left = -angle;
  turtle.Stretch(commands.size(), step, angle, [commands, step, angle, left](auto& moves) {
    DecodeCommands(commands, step, angle, left, moves);
  });
}

// Kept out of RunCommands: inlined there, the same loop ran the dragon a fifth
// slower on the machine it was measured on, with no difference in its
// instructions but their place.
[[gnu::noinline]] void Run(Turtle& turtle, std::string_view commands, double step, double angle) {
  for (std::size_t done = 0; done < commands.size(); done += kStretchSize) {
    RunStretch(turtle, commands.substr(done, kStretchSize), step, angle);
  }
}

}  // namespace

RunOutcome RunCommands(Turtle& turtle, std::string_view commands, double step, double angle,
                       RunControl* control) {
  // One loop for both, so that the plain run and the watched one share the
  // same machine code and differ only in the checks between chunks; a plain
  // run is a single chunk.
  const uint64_t total = commands.size();
  const uint64_t chunk = control != nullptr ? RunControl::kCheckInterval : total;
  for (uint64_t done = 0; done < total;) {
    if (control != nullptr && !control->Continue(done, total)) return RunOutcome::Cancelled;
    const uint64_t length = std::min(chunk, total - done);
    Run(turtle, commands.substr(done, length), step, angle);
    done += length;
  }
  if (control != nullptr) control->Continue(total, total);
  return RunOutcome::Completed;
}

}  // namespace cherepakha
