#pragma once

// Playing a compiled piece (CompiledPiece.h) on the turtle's moves: bit for
// bit what running its bytes one by one does, with the decisions those
// bytes stand for taken once, when the piece was compiled.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "BinadeStep.h"
#include "CommandDecode.h"
#include "CompiledPiece.h"
#include "Extended.h"
#include "HeadingGrain.h"
#include "PositionPixel.h"
#include "Turtle.h"

namespace cherepakha {

// Plays compiled pieces, keeping the per-heading steps of the section it
// plays between uses so that their room is taken once.
class PiecePlayer {
 public:
  PiecePlayer() { SavedPlaces_.assign(kMaxSavedStates, {{}, X_.AnyBinadeRow(), Y_.AnyBinadeRow()}); }

  // Plays `piece`, compiled from `commands`, on `moves`, as
  // DecodeCommands(commands, step, angle, left, moves) would run it, and
  // leaves `moves` as that would. Only moves whose turns are exact
  // (Checks::NoneExactTurns) are played compiled, and only where the piece
  // cannot fill the saved states' stack; anything else, and any section
  // whose headings are not all exact (SectionExact), runs its bytes through
  // DecodeCommands from where it starts.
  template <Turtle::Checks kChecks, Turtle::Telling kTelling>
  void Play(Turtle::Moves<kChecks, kTelling>& moves, const CompiledPiece& piece,
            std::string_view commands, double step, double angle, double left) {
    PlayPart(moves, piece, commands, step, angle, left, 0, commands.size());
  }

  // Plays the bytes `from` to `to` of the piece as Play plays the whole,
  // so that a run can stop between parts, where the moves are then left as
  // running those bytes leaves them. A part after the first must follow
  // the part before it, played by this player on the same piece, with
  // nothing else played between.
  template <Turtle::Checks kChecks, Turtle::Telling kTelling>
  void PlayPart(Turtle::Moves<kChecks, kTelling>& moves, const CompiledPiece& piece,
                std::string_view commands, double step, double angle, double left, std::size_t from,
                std::size_t to) {
    if (from == 0) Part_ = {};
    if constexpr (kChecks != Turtle::Checks::NoneExactTurns) {
      Part_.Bytes = true;
    } else {
      if (from == 0 && moves.SavedCount_ + piece.MostSavedAbove() + piece.OuterRestores() > kMaxSavedStates) {
        // A save may fail, which the byte run reports where it comes.
        Part_.Bytes = true;
      }
      if (!Part_.Bytes) {
        PlayExact(moves, piece, commands, step, angle, left, from, to);
        return;
      }
    }
    // Once bytes have run, the saves they made are not the player's to
    // restore: the rest of the piece runs as bytes too.
    DecodeCommands(commands.substr(from, to - from), step, angle, left, moves);
  }

 private:
  // Headings a section may have beyond half its events and still be played
  // compiled, so that short sections are.
  static constexpr std::size_t kFewHeadings = 16;

  template <Turtle::Telling kTelling>
  using ExactMoves = Turtle::Moves<Turtle::Checks::NoneExactTurns, kTelling>;

  // Where the part before stopped: the section it was in, whether that was
  // started (its headings filled), the first event it did not play, and
  // whether it ran bytes.
  struct PartEnd {
    std::size_t Section = 0;
    bool Started = false;
    std::size_t Event = 0;
    bool Bytes = false;
  };

  template <Turtle::Telling kTelling>
  void PlayExact(ExactMoves<kTelling>& moves, const CompiledPiece& piece, std::string_view commands,
                 double step, double angle, double left, std::size_t from, std::size_t to) {
    const std::span<const PieceEvent> events = piece.Events();
    const std::span<const uint32_t> eventBytes = piece.EventBytes();
    const auto& sections = piece.Sections();
    const bool toEnd = to == commands.size();
    // The events before `to`.
    const std::size_t stop = toEnd ? events.size()
                                   : static_cast<std::size_t>(
                                         std::lower_bound(eventBytes.begin(), eventBytes.end(), to) -
                                         eventBytes.begin());
    std::size_t s = Part_.Section;
    bool started = Part_.Started;
    const std::size_t firstEvent = Part_.Event;
    std::size_t e = firstEvent;
    while (true) {
      const PieceSection& section = sections[s];
      const std::size_t end = s + 1 < sections.size() ? sections[s + 1].FirstEvent : events.size();
      if (!started) {
        // A section starts with the heading at its first byte, which the
        // part holding that byte has.
        if (section.FirstByte >= to && !toEnd) break;
        // A section that meets a new heading at nearly every event gains
        // nothing from its table, whose filling then costs as much as the
        // moves save: its bytes run as they are, as do those of a section
        // with more headings than half the step slots.
        const auto headings = static_cast<std::size_t>(section.MostTurns - section.LeastTurns) + 1;
        if (!SectionExact(moves.State_.D, angle, section.TurnBytes) ||
            headings > (end - section.FirstEvent) / 2 + kFewHeadings ||
            headings > BinadeSteps::kColumns / 2) {
          Part_.Bytes = true;
          DecodeCommands(commands.substr(section.FirstByte, to - section.FirstByte), step, angle, left, moves);
          return;
        }
        FillHeadings(moves, section, step, angle);
        started = true;
      }
      const std::size_t until = std::min(end, stop);
      if (until > e) {
        PlaySection(moves, events.subspan(e, until - e));
        e = until;
      }
      if (e < end || s + 1 == sections.size()) break;
      ++s;
      started = false;
    }
    if (toEnd) {
      const PieceEnd& pieceEnd = piece.End();
      moves.State_.D = HeadingAt(pieceEnd.Turns);
      moves.Shown_ = moves.Shown_ || pieceEnd.TurnedAfter;
      if (pieceEnd.HasCommand) moves.Status_.SetActivity(pieceEnd.LastActivity);
      return;
    }
    Part_ = {s, started, e, false};
    // After the part's last event, if it had any, only turns and skipped
    // bytes come before `to`.
    std::size_t ranTo = from;
    if (e > firstEvent) {
      LeaveAsLastEvent(moves, events[e - 1]);
      ranTo = eventBytes[e - 1] + std::size_t{1};
    }
    if (ranTo < to) DecodeCommands(commands.substr(ranTo, to - ranTo), step, angle, left, moves);
  }

  // Gives the moves the heading and the activity that `event`, just
  // played, leaves, as a part may end after it.
  template <Turtle::Telling kTelling>
  void LeaveAsLastEvent(ExactMoves<kTelling>& moves, PieceEvent event) {
    switch (KindOf(event)) {
      case PieceEventKind::Forward:
        moves.State_.D = HeadingAt(TurnsOf(event));
        moves.Status_.SetActivity(Activity::None);
        break;
      case PieceEventKind::Save:
        moves.State_.D = HeadingAt(TurnsOf(event));
        moves.Status_.SetActivity(Activity::Saving);
        break;
      case PieceEventKind::Restore:
        // The state it restored lies just above the stack's top.
        moves.State_.D = moves.Turtle_.SavedStates_[moves.SavedCount_].D;
        moves.Status_.SetActivity(Activity::Restoring);
        break;
      case PieceEventKind::OuterRestore:
        // The moves' own restore left both.
        break;
    }
  }

  // The heading and the step slot of every net turn count of the section,
  // from the moves' heading at its start.
  template <Turtle::Telling kTelling>
  void FillHeadings(ExactMoves<kTelling>& moves, const PieceSection& section, double step, double angle) {
    if (std::bit_cast<uint64_t>(step) != StepBits_) {
      // Every slot's steps were for another step.
      StepBits_ = std::bit_cast<uint64_t>(step);
      SlotKeys_.fill(0);
    }
    const double base = moves.State_.D;
    const auto size = static_cast<std::size_t>(section.MostTurns - section.LeastTurns) + 1;
    if (Headings_.size() < size) {
      Headings_.resize(size);
      Slots_.resize(size);
    }
    Least_ = section.LeastTurns;
    if (++Section_ == 0) {
      SlotSections_.fill(0);
      Section_ = 1;
    }
    for (std::size_t i = 0; i < size; ++i) {
      const double heading = base - static_cast<double>(Least_ + static_cast<int32_t>(i)) * angle;
      Headings_[i] = heading;
      Slots_[i] = SlotOf(moves, heading, step);
    }
  }

  // The step slot of `heading`: slots are kept from section to section, so
  // that what the binade tables worked out for a heading's steps stays. A
  // heading looks from the slot a hash of its bits picks onwards, and takes
  // over the first slot that no other heading of the section holds unless
  // it meets its own first. Keys are kept inverted: a slot of zeros holds
  // the heading whose bits are all ones, a NaN.
  template <Turtle::Telling kTelling>
  uint16_t SlotOf(ExactMoves<kTelling>& moves, double heading, double step) {
    const uint64_t key = std::bit_cast<uint64_t>(heading);
    auto slot = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15u) >> (64 - kSlotBits));
    while (SlotKeys_[slot] != ~key && SlotSections_[slot] == Section_) {
      slot = (slot + 1) % BinadeSteps::kColumns;
    }
    if (SlotKeys_[slot] != ~key) [[unlikely]] {
      SlotKeys_[slot] = ~key;
      const Direction& direction = moves.Turtle_.Headings_.Of(heading);
      // The products a forward move makes, in extended precision.
      X_.SetStep(slot, direction.Cos * step);
      Y_.SetStep(slot, direction.Sin * step);
    }
    SlotSections_[slot] = Section_;
    return static_cast<uint16_t>(slot);
  }

  double HeadingAt(int32_t turns) const { return Headings_[static_cast<std::size_t>(turns - Least_)]; }

  // Plays one section's events; an outer restore, which ends every section
  // but the last, is the moves' own. Lines go where the moves draw them,
  // and the attached sink is told every line and every jump, as the moves
  // tell it.
  template <Turtle::Telling kTelling>
  void PlaySection(ExactMoves<kTelling>& moves, std::span<const PieceEvent> events) {
    const uint16_t* const slots = Slots_.data() - Least_;
    Surface& surface = moves.Turtle_.Surface_;
    TTurtleState* const saved = moves.Turtle_.SavedStates_.data();
    const bool penDown = moves.State_.PenDown;
    // The coordinates live as bits in their binades' cursors, where a move
    // adds to them as integers (BinadeStep.h).
    BinadeSteps::Cursor x = X_.At(moves.State_.X);
    BinadeSteps::Cursor y = Y_.At(moves.State_.Y);
    PixelPoint at = moves.At_;
    bool shown = moves.Shown_;
    for (const PieceEvent event : events) {
      const PieceEventKind kind = KindOf(event);
      const int32_t turns = TurnsOf(event);
      if (kind == PieceEventKind::Forward) [[likely]] {
        const std::size_t slot = slots[turns];
        X_.Add(x, slot);
        Y_.Add(y, slot);
        const PixelPoint to = PixelInRange(ValueOf(x), ValueOf(y));
        if constexpr (kTelling == Turtle::Telling::Poster) {
          moves.DrawOnPoster(at, to);
        } else {
          surface.DrawLine(at, to);
        }
        at = to;
        if constexpr (kTelling == Turtle::Telling::Sink) {
          moves.Tell({ValueOf(x), ValueOf(y), HeadingAt(turns), false, to});
        }
        shown = true;
        continue;
      }
      shown = shown || TurnedBefore(event);
      const double heading = HeadingAt(turns);
      if (kind == PieceEventKind::Save) {
        SavedPlaces_[static_cast<std::size_t>(moves.SavedCount_)] = {at, x.Row, y.Row};
        TTurtleState& slot = saved[moves.SavedCount_++];
        slot.X = ValueOf(x);
        slot.Y = ValueOf(y);
        slot.D = heading;
        slot.PenDown = penDown;
      } else if (kind == PieceEventKind::Restore) {
        // The panels go on showing the state this restore leaves.
        if (shown) moves.Status_.Refresh(TTurtleState{ValueOf(x), ValueOf(y), heading, penDown});
        shown = false;
        const TTurtleState& slot = saved[--moves.SavedCount_];
        const SavedPlace& place = SavedPlaces_[static_cast<std::size_t>(moves.SavedCount_)];
        x = BinadeSteps::CursorOn(std::bit_cast<uint64_t>(slot.X), place.XRow);
        y = BinadeSteps::CursorOn(std::bit_cast<uint64_t>(slot.Y), place.YRow);
        at = place.At;
        if constexpr (kTelling == Turtle::Telling::Sink) moves.Tell({slot.X, slot.Y, 0, true, at});
      } else {
        moves.State_ = {ValueOf(x), ValueOf(y), heading, penDown};
        moves.At_ = at;
        moves.Shown_ = shown;
        moves.Restore();
        x = X_.At(moves.State_.X);
        y = Y_.At(moves.State_.Y);
        at = moves.At_;
        shown = moves.Shown_;
      }
    }
    moves.State_.X = ValueOf(x);
    moves.State_.Y = ValueOf(y);
    moves.PlaceRows();
    moves.At_ = at;
    moves.Shown_ = shown;
  }

  static double ValueOf(const BinadeSteps::Cursor& cursor) { return std::bit_cast<double>(cursor.Bits); }

  // The pixel of each state saved in the piece being played, which a
  // restore would otherwise round again (the surface's current point is
  // always the pixel of the turtle's position, as every move, restore,
  // lift and reset sets them together), and its coordinates' binade rows,
  // which it would otherwise look up again.
  struct SavedPlace {
    PixelPoint At;
    const int64_t* XRow;
    const int64_t* YRow;
  };
  std::vector<SavedPlace> SavedPlaces_;
  std::vector<double> Headings_;
  // The step slot of each net turn count of the section being played.
  std::vector<uint16_t> Slots_;
  static constexpr int kSlotBits = 9;
  static_assert(BinadeSteps::kColumns == std::size_t{1} << kSlotBits);
  std::array<uint64_t, BinadeSteps::kColumns> SlotKeys_{};
  // The section that holds each slot, counting sections played; a
  // section's headings each hold a slot of their own.
  std::array<uint32_t, BinadeSteps::kColumns> SlotSections_{};
  uint32_t Section_ = 0;
  // The step the slots' steps were made for, as bits.
  uint64_t StepBits_ = 0;
  BinadeSteps X_;
  BinadeSteps Y_;
  // The net right turns of the tables' first entries.
  int32_t Least_ = 0;
  PartEnd Part_;
};

}  // namespace cherepakha
