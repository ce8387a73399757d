#include "LSystemRun.h"

#include <memory>
#include <span>
#include <string_view>

#include "LSystemWalk.h"

namespace cherepakha {
namespace {

// The piece of the expansion run at a time: large enough that walking costs
// little beside running, small enough to stay in the cache. A multiple of
// RunControl::kCheckInterval, so the checks fall where a text run's do.
constexpr std::size_t kPieceSize = std::size_t{1} << 16;
static_assert(kPieceSize % RunControl::kCheckInterval == 0);

// Hands a piece's progress on to the whole run's control, counted from where
// the piece starts, and passes a cancel back.
class PieceControl final : public RunControl {
 public:
  PieceControl(RunControl& whole, uint64_t total) : Whole_(whole), Total_(total) {}

  void StartAt(uint64_t offset) { Offset_ = offset; }

 protected:
  void OnProgress(uint64_t done, uint64_t /*pieceTotal*/) override {
    if (!Whole_.Continue(Offset_ + done, Total_)) Cancel();
  }

 private:
  RunControl& Whole_;
  uint64_t Total_;
  uint64_t Offset_ = 0;
};

}  // namespace

RunOutcome RunLSystem(Turtle& turtle, const LSystemExpansion& expansion, double step, double angle,
                      RunControl* control) {
  LSystemWalk walk(expansion.System, expansion.Iterations);
  const auto piece = std::make_unique<char[]>(kPieceSize);
  const std::span<char> buffer(piece.get(), kPieceSize);
  if (control == nullptr) {
    while (const std::size_t got = walk.Next(buffer)) {
      RunCommands(turtle, std::string_view(piece.get(), got), step, angle);
    }
    return RunOutcome::Completed;
  }

  const uint64_t total = ExpansionLength(expansion.System, expansion.Iterations);
  PieceControl pieceControl(*control, total);
  uint64_t done = 0;
  while (const std::size_t got = walk.Next(buffer)) {
    pieceControl.StartAt(done);
    const RunOutcome outcome =
        RunCommands(turtle, std::string_view(piece.get(), got), step, angle, &pieceControl);
    if (outcome == RunOutcome::Cancelled) return outcome;
    done += got;
  }
  control->Continue(done, total);
  return RunOutcome::Completed;
}

}  // namespace cherepakha
