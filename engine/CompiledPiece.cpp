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
  int32_t Turn = 0;
  // kPieceEventTurned for a turn, else 0.
  PieceEvent TurnMark = 0;
  // What stays of the turn mark after the byte: none after a move.
  PieceEvent KeepsMark = ~PieceEvent{0};
  uint8_t Forward = 0;
  uint8_t Bracket = 0;
};

constexpr std::array<ByteAction, 256> MakeActions() {
  std::array<ByteAction, 256> actions{};
  actions['F'] = {0, 0, 0, 1, 0};
  actions['+'] = {1, kPieceEventTurned, ~PieceEvent{0}, 0, 0};
  actions['-'] = {-1, kPieceEventTurned, ~PieceEvent{0}, 0, 0};
  actions['['] = {0, 0, ~PieceEvent{0}, 0, 1};
  actions[']'] = {0, 0, ~PieceEvent{0}, 0, 1};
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
  if (Events_.size() < commands.size() + 1) {
    Events_.resize(commands.size() + 1);
    EventBytes_.resize(commands.size() + 1);
  }
  PieceEvent* const events = Events_.data();
  uint32_t* const eventBytes = EventBytes_.data();
  SavedTurns_.clear();
  Sections_.assign(1, PieceSection{});
  Length_ = commands.size();
  OuterRestores_ = 0;

  std::size_t count = 0;
  int32_t turns = 0;
  // kPieceEventTurned when a turn came since the last event, else 0.
  PieceEvent turned = 0;
  // The height above the start, where outer restores count as pops.
  int32_t height = 0;
  int32_t mostHeight = 0;
  // Nothing but brackets is decided here; the ranges of the headings are
  // taken from the events afterwards, which are fewer than the bytes.
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const ByteAction& action = kActions[static_cast<unsigned char>(commands[i])];
    turns += action.Turn;
    turned |= action.TurnMark;
    events[count] = MakeEvent(PieceEventKind::Forward, turns, 0);
    eventBytes[count] = static_cast<uint32_t>(i);
    count += action.Forward;
    turned &= action.KeepsMark;
    if (action.Bracket == 0) [[likely]] {
      continue;
    }
    eventBytes[count] = static_cast<uint32_t>(i);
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
      Sections_.back().TurnBytes = static_cast<uint32_t>(i + 1 - Sections_.back().FirstByte);
      Sections_.push_back({static_cast<uint32_t>(count), static_cast<uint32_t>(i + 1), 0, 0, 0});
      turns = 0;
    }
    turned = 0;
  }
  EventCount_ = count;
  Sections_.back().TurnBytes = static_cast<uint32_t>(commands.size() - Sections_.back().FirstByte);
  MostSavedAbove_ = mostHeight;

  // The heading every event and the end take, section by section.
  for (std::size_t s = 0; s < Sections_.size(); ++s) {
    PieceSection& section = Sections_[s];
    const std::size_t end = s + 1 < Sections_.size() ? Sections_[s + 1].FirstEvent : count;
    int32_t least = 0;
    int32_t most = 0;
    for (std::size_t e = section.FirstEvent; e < end; ++e) {
      least = std::min(least, TurnsOf(events[e]));
      most = std::max(most, TurnsOf(events[e]));
    }
    section.LeastTurns = least;
    section.MostTurns = most;
  }
  Sections_.back().LeastTurns = std::min(Sections_.back().LeastTurns, turns);
  Sections_.back().MostTurns = std::max(Sections_.back().MostTurns, turns);

  // The activity is the last command's; a turn after the last event leaves
  // the panels to show it.
  End_ = {turns, turned != 0, false, Activity::None};
  for (std::size_t i = commands.size(); i-- > 0;) {
    const char c = commands[i];
    if (c == 'F' || c == '+' || c == '-' || c == '[' || c == ']') {
      End_.HasCommand = true;
      End_.LastActivity = c == '[' ? Activity::Saving : c == ']' ? Activity::Restoring : Activity::None;
      break;
    }
  }
}

}  // namespace cherepakha
