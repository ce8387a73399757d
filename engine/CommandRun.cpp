#include "CommandRun.h"

#include <algorithm>
#include <type_traits>

#include "CommandDecode.h"
#include "CompiledPiece.h"
#include "PiecePlay.h"

namespace cherepakha {
namespace {

// The commands run between two decisions whether the moves need their tests.
// Short enough that a bound from the stretch's length stays tight, long
// enough that deciding costs nothing beside running.
constexpr std::size_t kStretchSize = RunControl::kCheckInterval;

// A stretch's compiled piece and its player, kept from stretch to stretch
// so that their memory is taken once a run.
struct StretchPlay {
  CompiledPiece Piece;
  PiecePlayer Player;
};

// Runs a stretch. Where its turns are exact, the stretch is compiled and
// played (PiecePlay.h): a byte's decision then costs a look-up in a table,
// where running it costs a branch that follows no pattern a processor
// predicts. Elsewhere its bytes run one by one.
void RunStretch(Turtle& turtle, StretchPlay& play, std::string_view commands, double step,
                double angle) {
  // Captured by value, so that the loop does not read them through a pointer.
  const double left = -angle;
  turtle.Stretch(commands.size(), step, angle, [&play, commands, step, angle, left](auto& moves) {
    using Moves = std::remove_reference_t<decltype(moves)>;
    if constexpr (std::is_same_v<Moves, Turtle::Moves<Turtle::Checks::NoneExactTurns>>) {
      play.Piece.Compile(commands);
      play.Player.Play(moves, play.Piece, commands, step, angle, left);
    } else {
      DecodeCommands(commands, step, angle, left, moves);
    }
  });
}

// Kept out of RunCommands: inlined there, the same loop ran the dragon a fifth
// slower on the machine it was measured on, with no difference in its
// instructions but their place.
[[gnu::noinline]] void Run(Turtle& turtle, StretchPlay& play, std::string_view commands,
                           double step, double angle) {
  for (std::size_t done = 0; done < commands.size(); done += kStretchSize) {
    RunStretch(turtle, play, commands.substr(done, kStretchSize), step, angle);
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
  StretchPlay play;
  for (uint64_t done = 0; done < total;) {
    if (control != nullptr && !control->Continue(done, total)) return RunOutcome::Cancelled;
    const uint64_t length = std::min(chunk, total - done);
    Run(turtle, play, commands.substr(done, length), step, angle);
    done += length;
  }
  if (control != nullptr) control->Continue(total, total);
  return RunOutcome::Completed;
}

}  // namespace cherepakha
