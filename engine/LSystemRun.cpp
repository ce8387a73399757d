#include "LSystemRun.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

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
// block across a check is played as two pieces, split there.
class CompiledExpansionRun {
 public:
  CompiledExpansionRun(Turtle& turtle, const LSystemExpansion& expansion, double step,
                       double angle, RunControl* control)
      : Turtle_(turtle),
        Walk_(expansion.System, expansion.Rounds),
        Total_(ExpansionLength(expansion.System, expansion.Rounds)),
        Step_(step),
        Angle_(angle),
        Control_(control) {}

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

  bool RunBlock(const LSystemWalk::Block& block) {
    if (!Check()) return false;
    if (Control_ != nullptr && NextCheck_ - Done_ < block.Text.size()) {
      return RunSplitBlock(block, static_cast<std::size_t>(NextCheck_ - Done_));
    }
    std::unique_ptr<CompiledPiece>& piece = Pieces_[block.Symbol];
    if (!piece) {
      piece = std::make_unique<CompiledPiece>();
      piece->Compile(block.Text);
    }
    PlayPiece(Turtle_, Player_, *piece, block.Text, Step_, Angle_);
    Done_ += block.Text.size();
    return true;
  }

  // A block whose first `split` bytes end at a check: its bytes before the
  // check and after it, each compiled, played on either side of the check,
  // as RunBytes would run them; false when cancelled there. A watched run
  // meets such a block at every check, in the same few places of the same
  // blocks, so the halves are kept by symbol and place, up to
  // kMostSplitBlocks of them; beyond, a block runs its bytes.
  bool RunSplitBlock(const LSystemWalk::Block& block, std::size_t split) {
    const uint32_t key = (static_cast<uint32_t>(block.Symbol) << 16) | static_cast<uint32_t>(split);
    auto found = SplitBlocks_.find(key);
    if (found == SplitBlocks_.end()) {
      if (SplitBlocks_.size() == kMostSplitBlocks) return RunBytes(block.Text);
      auto halves = std::make_unique<SplitBlock>();
      halves->Before.Compile(block.Text.substr(0, split));
      halves->After.Compile(block.Text.substr(split));
      found = SplitBlocks_.emplace(key, std::move(halves)).first;
    }
    PlayPiece(Turtle_, Player_, found->second->Before, block.Text.substr(0, split), Step_, Angle_);
    Done_ += split;
    if (!Check()) return false;
    PlayPiece(Turtle_, Player_, found->second->After, block.Text.substr(split), Step_, Angle_);
    Done_ += block.Text.size() - split;
    return true;
  }

  struct SplitBlock {
    CompiledPiece Before;
    CompiledPiece After;
  };
  // At most a kilobyte of bytes, 4 bytes an event, between the two halves
  // of each: about 640 KiB. The curves need 24 to 54 places; the plant of
  // 10 rounds meets 353, each compiled once a run.
  static constexpr std::size_t kMostSplitBlocks = 128;

  Turtle& Turtle_;
  LSystemWalk Walk_;
  uint64_t Total_;
  double Step_;
  double Angle_;
  RunControl* Control_;
  uint64_t Done_ = 0;
  uint64_t NextCheck_ = 0;
  // Each symbol's block, compiled when first met: at most 256 of at most a
  // few kilobytes.
  std::array<std::unique_ptr<CompiledPiece>, 256> Pieces_;
  std::unordered_map<uint32_t, std::unique_ptr<SplitBlock>> SplitBlocks_;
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
