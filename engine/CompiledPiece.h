#pragma once

// A piece of commands compiled into what it draws: per "F" the heading as a
// whole number of turns from the heading at the piece's start, saves and
// restores as marks, every turn and every other byte folded away. Where
// turns are exact in double (HeadingGrain.h), the heading after any run of
// turns is the start heading minus the net count of right turns times the
// angle, so the piece is played with only the additions, the roundings and
// the stores left (PiecePlay.h).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "StatusLine.h"

namespace cherepakha {

// One thing a piece does, packed in 32 bits: the kind in the low two bits,
// whether a turn came since the event before in bit 2, and the net count of
// right turns from its section's start above them, signed. A forward move's
// count is its heading; a mark's is the heading at the mark.
using PieceEvent = int32_t;

enum class PieceEventKind : uint8_t {
  Forward = 0,
  // A save, and a restore of a state saved in the same piece.
  Save = 1,
  Restore = 2,
  // A restore that reaches below the piece's start: it brings back a state
  // saved before the piece (or nothing, with none saved), whose heading
  // starts a new section.
  OuterRestore = 3,
};

inline constexpr int kPieceEventTurnShift = 3;
inline constexpr PieceEvent kPieceEventTurned = 4;

inline PieceEventKind KindOf(PieceEvent event) {
  return static_cast<PieceEventKind>(event & 3);
}
inline int32_t TurnsOf(PieceEvent event) {
  return event >> kPieceEventTurnShift;
}
inline bool TurnedBefore(PieceEvent event) {
  return (event & kPieceEventTurned) != 0;
}

// A run of events whose headings count from one base: the heading at the
// piece's start for the first, the heading an outer restore brings back for
// each one after.
struct PieceSection {
  // The section's first event, and the byte after the outer restore that
  // opened it (0 for the first), from which the piece's bytes run on when
  // the section cannot be played compiled.
  uint32_t FirstEvent = 0;
  uint32_t FirstByte = 0;
  // The fewest and most net right turns of the section's events and, in
  // the last section, of the piece's end; 0 included.
  int32_t LeastTurns = 0;
  int32_t MostTurns = 0;
  // The section's bytes, which bound the net turns of every heading it
  // passes through, between events too.
  uint32_t TurnBytes = 0;
};

// Where a piece leaves the heading, the panels and the activity.
struct PieceEnd {
  // The net right turns at the end, counted in the last section.
  int32_t Turns = 0;
  // Whether a turn came after the last event.
  bool TurnedAfter = false;
  // Whether the piece holds any command at all; if not, it leaves the
  // activity panel alone.
  bool HasCommand = false;
  Activity LastActivity = Activity::None;
};

// A piece of commands, compiled. Compile it once and play it as often as
// needed; the bytes it was compiled from must be kept beside it, as a
// section that cannot be played compiled runs them instead.
class CompiledPiece {
 public:
  // Compiles `commands` as DecodeCommands reads them: "F", "+", "-", "[" and
  // "]", every other byte skipped. Reuses the piece's memory. A piece of
  // more than 2^27 bytes cannot be compiled and throws std::length_error.
  void Compile(std::string_view commands);

  std::span<const PieceEvent> Events() const { return {Events_.data(), EventCount_}; }
  // The events to change in place, for tests that make sure a wrong piece
  // is caught.
  std::span<PieceEvent> ChangeableEvents() { return {Events_.data(), EventCount_}; }
  // The byte each event comes from, rising: where a piece played in parts
  // (PiecePlayer::PlayPart) stops.
  std::span<const uint32_t> EventBytes() const { return {EventBytes_.data(), EventCount_}; }
  const std::vector<PieceSection>& Sections() const { return Sections_; }
  const PieceEnd& End() const { return End_; }
  // The bytes compiled.
  uint64_t Length() const { return Length_; }
  // How many states at most the piece has saved above its start at once,
  // counting an outer restore as a pop, and how many outer restores it has:
  // the saved states it needs are at most their sum beyond those saved at
  // its start, as an outer restore with nothing saved pops nothing.
  int32_t MostSavedAbove() const { return MostSavedAbove_; }
  int32_t OuterRestores() const { return OuterRestores_; }

 private:
  // Room for one event per byte, kept from piece to piece; the first
  // EventCount_ are the piece's.
  std::vector<PieceEvent> Events_;
  std::vector<uint32_t> EventBytes_;
  std::size_t EventCount_ = 0;
  // The net right turns at each save not yet restored.
  std::vector<int32_t> SavedTurns_;
  std::vector<PieceSection> Sections_;
  PieceEnd End_;
  uint64_t Length_ = 0;
  int32_t MostSavedAbove_ = 0;
  int32_t OuterRestores_ = 0;
};

}  // namespace cherepakha
