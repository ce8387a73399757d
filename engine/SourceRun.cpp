#include "SourceRun.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "LSystemRun.h"

namespace cherepakha {
namespace {

// The piece run at a time: large enough that producing it costs little
// beside running it, small enough to stay in the cache. A multiple of
// RunControl::kCheckInterval, so the checks fall where a held text's do.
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

RunOutcome RunSource(Turtle& turtle, CommandSource& source, double step, double angle,
                     RunControl* control) {
  if (const auto* expansion = dynamic_cast<const ExpansionSource*>(&source)) {
    return RunLSystem(turtle, expansion->Expansion(), step, angle, control);
  }
  const uint64_t total = source.Restart();
  if (const std::optional<std::string_view> text = source.Held()) {
    return RunCommands(turtle, *text, step, angle, control);
  }
  const auto piece = std::make_unique_for_overwrite<char[]>(kPieceSize);
  const std::span<char> buffer(piece.get(), kPieceSize);
  if (control == nullptr) {
    while (const std::size_t got = source.Next(buffer)) {
      RunCommands(turtle, std::string_view(piece.get(), got), step, angle);
    }
    return RunOutcome::Completed;
  }

  PieceControl pieceControl(*control, total);
  uint64_t done = 0;
  while (const std::size_t got = source.Next(buffer)) {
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
