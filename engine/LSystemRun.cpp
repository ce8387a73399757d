#include "LSystemRun.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "CompiledPiece.h"
#include "PiecePlay.h"
#include "PieceRun.h"

namespace cherepakha {
namespace {

// The piece RunSource reads a source by, whose ends its progress reports
// mark; the run below reports the same.
constexpr uint64_t kSourcePieceSize = uint64_t{1} << 16;

// Runs an expansion as RunSource runs its ExpansionSource, with the walk's
// blocks, each a symbol's expansion met again and again, compiled once and
// played compiled (PiecePlay.h); the bytes between them run as they come.
//
// With a control, the calls to it are those RunSource makes, at the same
// places: at every multiple of RunControl::kCheckInterval before the end,
// stopping there when cancelled, and once more where each of RunSource's
// pieces ends (as RunCommands does at a piece's end), and at the end. A
// block across checks is played in parts, split at each.
class CompiledExpansionRun {
 public:
  CompiledExpansionRun(Turtle& turtle, const LSystemExpansion& expansion, double step,
                       double angle, RunControl* control)
      : Turtle_(turtle),
        Walk_(expansion.System, expansion.Rounds),
        Total_(ExpansionLength(expansion.System, expansion.Rounds)),
        Step_(step),
        Angle_(angle),
        Control_(control),
        Pieces_(Walk_.BlockCount()) {}

  RunOutcome Run() {
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    while (true) {
      LSystemWalk::Block block;
      const std::size_t got = Walk_.NextPart(std::span<char>(buffer.get(), kBufferSize), block);
      if (got != 0) {
        if (!RunBytes(std::string_view(buffer.get(), got))) return RunOutcome::Cancelled;
      } else if (block.Text.data() != nullptr) {
        if (!RunBlock(block)) return RunOutcome::Cancelled;
      } else {
        break;
      }
    }
    if (Control_ != nullptr) {
      // The last piece's end, unless there was none, and the run's.
      if (Done_ != 0) Control_->Continue(Done_, Total_);
      Control_->Continue(Done_, Total_);
    }
    return RunOutcome::Completed;
  }

 private:
  static constexpr std::size_t kBufferSize = RunControl::kCheckInterval;

  // Makes the checks due where the run stands; false when cancelled there.
  bool Check() {
    if (Control_ == nullptr || Done_ != NextCheck_) return true;
    NextCheck_ += RunControl::kCheckInterval;
    if (Done_ != 0 && Done_ % kSourcePieceSize == 0) Control_->Continue(Done_, Total_);
    return Control_->Continue(Done_, Total_);
  }

  // Runs bytes as they come, split at the checks; false when cancelled.
  bool RunBytes(std::string_view bytes) {
    while (!bytes.empty()) {
      if (!Check()) return false;
      const std::size_t length =
          Control_ == nullptr ? bytes.size()
                              : static_cast<std::size_t>(std::min<uint64_t>(bytes.size(), NextCheck_ - Done_));
      RunCommands(Turtle_, bytes.substr(0, length), Step_, Angle_);
      Done_ += length;
      bytes.remove_prefix(length);
    }
    return true;
  }

  // Plays a block compiled, in parts split at the checks it spans; false
  // when cancelled at one.
  bool RunBlock(const LSystemWalk::Block& block) {
    if (!Check()) return false;
    std::unique_ptr<CompiledPiece>& piece = Pieces_[block.Index];
    if (!piece) {
      piece = std::make_unique<CompiledPiece>();
      piece->Compile(block.Text);
    }
    const std::size_t size = block.Text.size();
    std::size_t at = 0;
    while (Control_ != nullptr && NextCheck_ - Done_ < size - at) {
      const auto split = static_cast<std::size_t>(at + (NextCheck_ - Done_));
      PlayPiecePart(Turtle_, Player_, *piece, block.Text, at, split, Step_, Angle_);
      Done_ += split - at;
      at = split;
      if (!Check()) return false;
    }
    PlayPiecePart(Turtle_, Player_, *piece, block.Text, at, size, Step_, Angle_);
    Done_ += size - at;
    return true;
  }

  Turtle& Turtle_;
  LSystemWalk Walk_;
  uint64_t Total_;
  double Step_;
  double Angle_;
  RunControl* Control_;
  uint64_t Done_ = 0;
  uint64_t NextCheck_ = 0;
  // Each block, compiled when first met: a few symbols' blocks at a few
  // depths, of at most 16 KiB each.
  std::vector<std::unique_ptr<CompiledPiece>> Pieces_;
  PiecePlayer Player_;
};

}  // namespace

ExpansionSource::ExpansionSource(const LSystemExpansion& expansion) : Expansion_(expansion) {}

uint64_t ExpansionSource::Restart() {
  Walk_.emplace(Expansion_.System, Expansion_.Rounds);
  return ExpansionLength(Expansion_.System, Expansion_.Rounds);
}

std::size_t ExpansionSource::Next(std::span<char> buffer) {
  return Walk_->Next(buffer);
}

RunOutcome RunLSystem(Turtle& turtle, const LSystemExpansion& expansion, double step, double angle,
                      RunControl* control) {
  return CompiledExpansionRun(turtle, expansion, step, angle, control).Run();
}

}  // namespace cherepakha
