#pragma once

// An L-system's expansion as a command source and its run, so that a system
// of billions of commands draws without its text ever being built.

#include <optional>

#include "CommandRun.h"
#include "CommandSource.h"
#include "LSystem.h"
#include "LSystemWalk.h"
#include "RunControl.h"
#include "Turtle.h"

namespace cherepakha {

// An L-system's expansion as a source: walked afresh from the axiom at each
// restart, never held. The expansion must outlive the source.
class ExpansionSource final : public CommandSource {
 public:
  explicit ExpansionSource(const LSystemExpansion& expansion);

  uint64_t Restart() override;
  std::size_t Next(std::span<char> buffer) override;

  // What the source walks, so that a run can play it compiled (RunLSystem).
  const LSystemExpansion& Expansion() const { return Expansion_; }

 private:
  const LSystemExpansion& Expansion_;
  std::optional<LSystemWalk> Walk_;
};

// Runs an L-system's expansion as RunCommands runs the same text, without
// ever holding the text: the expansion is walked a piece at a time; the
// walk's blocks, a symbol's expansion met again and again, are compiled once
// and played compiled where their turns are exact (PiecePlay.h), and every
// other byte goes through RunCommands. The turtle, the surface, the status line,
// an error (FloatError, StackFullError, which propagate) and the place where
// it stops are all as for the built text. With a control, progress counts
// commands of the whole expansion against its length, and a cancel stops the
// run at the same checks as a text run's.
RunOutcome RunLSystem(Turtle& turtle, const LSystemExpansion& expansion, double step, double angle,
                      RunControl* control = nullptr);

}  // namespace cherepakha
