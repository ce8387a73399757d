#pragma once

// Playing a compiled piece (CompiledPiece.h) on the turtle's moves: bit for
// bit what running its bytes one by one does, with the decisions those
// bytes stand for taken once, when the piece was compiled.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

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
    if constexpr (kChecks != Turtle::Checks::NoneExactTurns) {
      DecodeCommands(commands, step, angle, left, moves);
    } else {
      PlayExact(moves, piece, commands, step, angle, left);
    }
  }

 private:
  // Headings a section may have beyond half its events and still be played
  // compiled, so that short sections are.
  static constexpr std::size_t kFewHeadings = 16;

  template <Turtle::Telling kTelling>
  using ExactMoves = Turtle::Moves<Turtle::Checks::NoneExactTurns, kTelling>;

  template <Turtle::Telling kTelling>
  void PlayExact(ExactMoves<kTelling>& moves, const CompiledPiece& piece, std::string_view commands,
                 double step, double angle, double left) {
    if (moves.SavedCount_ + piece.MostSavedAbove() + piece.OuterRestores() > kMaxSavedStates) {
      // A save may fail, which the byte run reports where it comes.
      DecodeCommands(commands, step, angle, left, moves);
      return;
    }
    const std::span<const PieceEvent> events = piece.Events();
    const auto& sections = piece.Sections();
    for (std::size_t s = 0; s < sections.size(); ++s) {
      const PieceSection& section = sections[s];
      const std::size_t end = s + 1 < sections.size() ? sections[s + 1].FirstEvent : events.size();
      // A section that meets a new heading at nearly every event gains
      // nothing from its table, whose filling then costs as much as the
      // moves save: its bytes run as they are.
      const auto headings = static_cast<std::size_t>(section.MostTurns - section.LeastTurns) + 1;
      if (!SectionExact(moves.State_.D, angle, section.TurnBytes) ||
          headings > (end - section.FirstEvent) / 2 + kFewHeadings) {
        DecodeCommands(commands.substr(section.FirstByte), step, angle, left, moves);
        return;
      }
      FillHeadings(moves, section, step, angle);
      PlaySection(moves, events.subspan(section.FirstEvent, end - section.FirstEvent));
    }
    const PieceEnd& pieceEnd = piece.End();
    moves.State_.D = HeadingAt(pieceEnd.Turns);
    moves.Shown_ = moves.Shown_ || pieceEnd.TurnedAfter;
    if (pieceEnd.HasCommand) moves.Status_.SetActivity(pieceEnd.LastActivity);
  }

  // The heading, the step along X and the step along Y for every net turn
  // count of the section, from the moves' heading at its start.
  template <Turtle::Telling kTelling>
  void FillHeadings(ExactMoves<kTelling>& moves, const PieceSection& section, double step, double angle) {
    const double base = moves.State_.D;
    const auto size = static_cast<std::size_t>(section.MostTurns - section.LeastTurns) + 1;
    if (Headings_.size() < size) {
      Headings_.resize(size);
      StepX_.resize(size);
      StepY_.resize(size);
    }
    Least_ = section.LeastTurns;
    for (std::size_t i = 0; i < size; ++i) {
      const double heading = base - static_cast<double>(Least_ + static_cast<int32_t>(i)) * angle;
      const Direction& direction = moves.Turtle_.Headings_.Of(heading);
      Headings_[i] = heading;
      // The products a forward move makes, in extended precision.
      StepX_[i] = direction.Cos * step;
      StepY_[i] = direction.Sin * step;
    }
  }

  double HeadingAt(int32_t turns) const { return Headings_[static_cast<std::size_t>(turns - Least_)]; }

  // Plays one section's events; an outer restore, which ends every section
  // but the last, is the moves' own. Lines go where the moves draw them,
  // and the attached sink is told every line and every jump, as the moves
  // tell it.
  template <Turtle::Telling kTelling>
  void PlaySection(ExactMoves<kTelling>& moves, std::span<const PieceEvent> events) {
    const Extended* const stepX = StepX_.data() - Least_;
    const Extended* const stepY = StepY_.data() - Least_;
    Surface& surface = moves.Turtle_.Surface_;
    TTurtleState* const saved = moves.Turtle_.SavedStates_.data();
    const bool penDown = moves.State_.PenDown;
    double x = moves.State_.X;
    double y = moves.State_.Y;
    PixelPoint at = moves.At_;
    bool shown = moves.Shown_;
    for (const PieceEvent event : events) {
      const PieceEventKind kind = KindOf(event);
      const int32_t turns = TurnsOf(event);
      if (kind == PieceEventKind::Forward) [[likely]] {
        AddStep(x, stepX[turns]);
        AddStep(y, stepY[turns]);
        const PixelPoint to = PixelInRange(x, y);
        if constexpr (kTelling == Turtle::Telling::Poster) {
          moves.DrawOnPoster(at, to);
        } else {
          surface.DrawLine(at, to);
        }
        at = to;
        if constexpr (kTelling == Turtle::Telling::Sink) moves.Tell({x, y, HeadingAt(turns), false, to});
        shown = true;
        continue;
      }
      shown = shown || TurnedBefore(event);
      const double heading = HeadingAt(turns);
      if (kind == PieceEventKind::Save) {
        // Field by field: a whole-state copy goes in pieces that the
        // restore's read cannot take from the stores.
        SavedPixels_[static_cast<std::size_t>(moves.SavedCount_)] = at;
        TTurtleState& slot = saved[moves.SavedCount_++];
        slot.X = x;
        slot.Y = y;
        slot.D = heading;
        slot.PenDown = penDown;
      } else if (kind == PieceEventKind::Restore) {
        // The panels go on showing the state this restore leaves.
        if (shown) moves.Status_.Refresh(TTurtleState{x, y, heading, penDown});
        shown = false;
        const TTurtleState& slot = saved[--moves.SavedCount_];
        x = slot.X;
        y = slot.Y;
        at = SavedPixels_[static_cast<std::size_t>(moves.SavedCount_)];
        if constexpr (kTelling == Turtle::Telling::Sink) moves.Tell({x, y, 0, true, at});
      } else {
        moves.State_ = {x, y, heading, penDown};
        moves.At_ = at;
        moves.Shown_ = shown;
        moves.Restore();
        x = moves.State_.X;
        y = moves.State_.Y;
        at = moves.At_;
        shown = moves.Shown_;
      }
    }
    moves.State_.X = x;
    moves.State_.Y = y;
    moves.At_ = at;
    moves.Shown_ = shown;
  }

  // coordinate + step in extended precision, stored as a double: what a
  // forward move computes. On the x87 the coordinate stays in memory, added
  // from there and stored back, where the compiler would move it through
  // an SSE register and back at every move, two waits on memory instead of
  // one.
  static void AddStep(double& coordinate, const Extended& step) {
#if CHEREPAKHA_X87
    asm("fldt %1\n\tfaddl %0\n\tfstpl %0" : "+m"(coordinate) : "m"(step) : "st");
#else
    coordinate = static_cast<double>(coordinate + step);
#endif
  }

  // The pixel of each state saved in the piece being played, which a
  // restore would otherwise round again: the surface's current point is
  // always the pixel of the turtle's position, as every move, restore,
  // lift and reset sets them together.
  std::array<PixelPoint, kMaxSavedStates> SavedPixels_{};
  std::vector<double> Headings_;
  std::vector<Extended> StepX_;
  std::vector<Extended> StepY_;
  // The net right turns of the tables' first entries.
  int32_t Least_ = 0;
};

}  // namespace cherepakha
