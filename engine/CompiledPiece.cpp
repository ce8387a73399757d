#include "CompiledPiece.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace cherepakha {
namespace {

// What each byte does, looked up rather than decided: the loop over a
// piece's bytes then branches only on brackets, so the run of "F", "+", "-"
// and skipped bytes that makes up most of an L-system's text costs the same
// whatever its order.
struct ByteAction {
  // +1 for a right turn, -1 for a left one.
  int8_t Turn = 0;
  uint8_t Forward = 0;
  uint8_t Bracket = 0;
  uint8_t Command = 0;
  Activity Sets = Activity::None;
};

constexpr std::array<ByteAction, 256> MakeActions() {
  std::array<ByteAction, 256> actions{};
  actions['F'] = {0, 1, 0, 1, Activity::None};
  actions['+'] = {1, 0, 0, 1, Activity::None};
  actions['-'] = {-1, 0, 0, 1, Activity::None};
  actions['['] = {0, 0, 1, 1, Activity::Saving};
  actions[']'] = {0, 0, 1, 1, Activity::Restoring};
  return actions;
}

constexpr std::array<ByteAction, 256> kActions = MakeActions();

// Beyond this many bytes a net turn count times eight might not fit in an
// event.
constexpr std::size_t kMostBytes = std::size_t{1} << 27;

PieceEvent MakeEvent(PieceEventKind kind, int32_t turns, PieceEvent turned) {
  return turns * (1 << kPieceEventTurnShift) + turned + static_cast<PieceEvent>(kind);
}

}  // namespace

void CompiledPiece::Compile(std::string_view commands) {
  if (commands.size() > kMostBytes) throw std::length_error("a compiled piece is at most 2^27 bytes");
  // Every byte writes an event in the slot after the last one kept, so the
  // room is one per byte and one more.
  if (Events_.size() < commands.size() + 1) Events_.resize(commands.size() + 1);
  PieceEvent* const events = Events_.data();
  SavedTurns_.clear();
  Sections_.assign(1, PieceSection{});
  Length_ = commands.size();
  OuterRestores_ = 0;

  std::size_t count = 0;
  int32_t turns = 0;
  int32_t least = 0;
  int32_t most = 0;
  // kPieceEventTurned when a turn came since the last event, else 0.
  PieceEvent turned = 0;
  // States saved in the piece and not yet restored; and the height above
  // the start, where outer restores count as pops.
  int32_t height = 0;
  int32_t mostHeight = 0;
  bool hasCommand = false;
  Activity last = Activity::None;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const ByteAction& action = kActions[static_cast<unsigned char>(commands[i])];
    turns += action.Turn;
    least = std::min(least, turns);
    most = std::max(most, turns);
    // A turn is odd, anything else even.
    turned |= (action.Turn & 1) * kPieceEventTurned;
    events[count] = MakeEvent(PieceEventKind::Forward, turns, 0);
    count += action.Forward;
    turned &= static_cast<PieceEvent>(action.Forward) - 1;
    hasCommand |= action.Command != 0;
    last = action.Command != 0 ? action.Sets : last;
    if (action.Bracket == 0) [[likely]] {
      continue;
    }
    if (commands[i] == '[') {
      events[count++] = MakeEvent(PieceEventKind::Save, turns, turned);
      SavedTurns_.push_back(turns);
      ++height;
      mostHeight = std::max(mostHeight, height);
    } else if (!SavedTurns_.empty()) {
      events[count++] = MakeEvent(PieceEventKind::Restore, turns, turned);
      turns = SavedTurns_.back();
      SavedTurns_.pop_back();
      --height;
    } else {
      events[count++] = MakeEvent(PieceEventKind::OuterRestore, turns, turned);
      --height;
      ++OuterRestores_;
      Sections_.back().LeastTurns = least;
      Sections_.back().MostTurns = most;
      Sections_.push_back(
          {static_cast<uint32_t>(count), static_cast<uint32_t>(i + 1), 0, 0});
      turns = 0;
      least = 0;
      most = 0;
    }
    turned = 0;
  }
  EventCount_ = count;
  Sections_.back().LeastTurns = least;
  Sections_.back().MostTurns = most;
  MostSavedAbove_ = mostHeight;
  End_ = {turns, turned != 0, hasCommand, last};
}

}  // namespace cherepakha
