#pragma once

// The turtle: its state, the saved states, the surface it draws on and the
// status line, and the moves and turns every click and every command ends
// in. Which byte of a command string is which move is decided elsewhere, in
// CommandDecode.h.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "BinadeStep.h"
#include "BitSurface.h"
#include "ClientSize.h"
#include "DrawingSink.h"
#include "Extended.h"
#include "HeadingGrain.h"
#include "HeadingTable.h"
#include "PositionPixel.h"
#include "StatusLine.h"
#include "Surface.h"
#include "TurtleState.h"

namespace cherepakha {

inline constexpr int kMaxSavedStates = 1000;

class PiecePlayer;

// The turtle: its state, the saved-state stack, the surface it draws on and
// the status line it reports to.
//
// Moves and turns are computed in x87 extended precision and stored as
// doubles. A result that does not fit throws FloatError and leaves the
// state as far as it got: X already stored when Y fails, no line drawn, the
// status line not refreshed, the activity text left standing.
class Turtle {
 public:
  Turtle();

  const TTurtleState& State() const { return State_; }
  int32_t SavedCount() const { return SavedCount_; }
  const Surface& Canvas() const { return Surface_; }
  const StatusLine& Status() const { return Status_; }
  StatusLine& Status() { return Status_; }

  // Whitens the surface inside the client rectangle and outlines it in black,
  // puts the turtle at the centre heading right with the pen down, empties the
  // saved-state stack and refreshes the status line.
  void Reset(ClientSize client);

  // Tells `sink` every move from now on as well as drawing it on the
  // surface; null stops telling. The sink is first told a reset with the
  // client of the turtle's last reset, and the turtle's position if it
  // stands elsewhere: what was drawn since that reset it is not told, so a
  // sink is attached right after a reset. The sink must outlive its
  // attachment.
  void AttachSink(DrawingSink* sink);

  // Draws every move from now on on `poster` in place of the surface, which
  // keeps what it shows but its current point; null draws on the surface
  // again. The poster draws the surface's own pixels shifted, so the moves
  // draw on it right in their loop: told in batches as a sink, it would
  // cost the run more than drawing does, and the surface drawn beside it
  // more again. Like a sink, the poster is first told the last reset and
  // where the turtle stands, and must outlive its attachment; it replaces
  // any sink, as AttachSink replaces it.
  void DrawOnPoster(BitSurface* poster);

  // Refreshes panels 0-3 from the state and empties the activity panel.
  void WriteStatusBar() { Status_.Refresh(State_); }

  // Lifts the turtle and sets it down at (x, y) without drawing, as a fitted
  // drawing's start is taken: the heading, the pen and the saved states stay,
  // the surface's current point moves to the pixel of (x, y), and the panels
  // show the new position with the activity panel empty. Throws
  // FloatError(Invalid), changing nothing, when that pixel lies outside the
  // 64-bit range, as a move there would.
  void MoveTo(double x, double y);

 private:
  enum class Fault : uint8_t { None, Overflow, Invalid, StackFull };

  // Tells the sink that the turtle now stands where it stands, without
  // drawing.
  void TellJump();

  // Throws the error for `fault`, which is not None.
  [[noreturn]] static void ThrowFault(Fault fault);

 public:
  // Which tests a move makes: every one, or none where a stretch of commands
  // has been bounded beforehand so that no store can overflow and no
  // rounding leave the 64-bit range (the stack-full test stays: it costs a
  // comparison and depends on the string, not on sizes). NoneExactTurns is
  // None for a stretch whose turns are exact in 64 bits (HeadingGrain.h):
  // a turn there is one subtraction in double, which keeps the heading in a
  // register, where the extended one stores it to memory and reads it back
  // at every turn and every move after it.
  enum class Checks : uint8_t { Every, None, NoneExactTurns };

  // Where the moves draw and whom they tell: the surface, and nobody else;
  // the surface, telling the attached sink each line drawn and each jump of
  // a restore, in batches; or the poster in place of the surface
  // (DrawOnPoster).
  enum class Telling : uint8_t { Nobody, Sink, Poster };

  // The four moves, as a command string runs them (CommandRun.cpp, through
  // DecodeCommands), on a working copy of what they change: the state, the
  // status line, the surface's current point and the number of saved
  // states. A loop over millions of commands keeps the copy in registers,
  // where the turtle's own fields would go back to memory at every line
  // drawn out of line and every pixel written, and would be read back right
  // after being stored, which stalls the processor.
  //
  // Each move behaves as the turtle's method of the same name, except that
  // where the method throws, the move records the error and returns false;
  // the caller must then stop. Nothing is thrown inside the loop, so the
  // compiler need not keep the copy in memory for an exception handler.
  // With Checks::None a move cannot fail but on a full stack, and computes
  // exactly what the checked move computes.
  //
  // kTelling says where the moves draw and whom they tell: a turtle without
  // a sink runs moves that tell nobody, so that the surface's own loop pays
  // nothing for sinks.
  template <Checks kChecks, Telling kTelling = Telling::Nobody>
  class Moves {
    static constexpr bool kTested = kChecks == Checks::Every;
    static constexpr bool kToSink = kTelling == Telling::Sink;
    static constexpr bool kToPoster = kTelling == Telling::Poster;

   public:
    // `savedReach` bounds |X|, |Y| and |D| of every state saved so far and,
    // without tests, of every state the moves will reach; every saved
    // heading is a whole multiple of 2^savedGrain and, with exact turns,
    // every heading the moves will reach.
    Moves(Turtle& turtle, double savedReach, int savedGrain)
        : Turtle_(turtle),
          State_(turtle.State_),
          Status_(turtle.Status_),
          At_(turtle.Surface_.CurrentPoint()),
          SavedCount_(turtle.SavedCount_),
          SavedReach_(savedReach),
          SavedGrain_(savedGrain) {
      if constexpr (kChecks == Checks::NoneExactTurns) PlaceRows();
    }

    bool GoAhead(double step) {
      Status_.SetActivity(Activity::GoingForward);
      PixelPoint to;
      if constexpr (kChecks == Checks::NoneExactTurns) {
        AddStepByBinades(step);
        to = PixelInRange(State_.X, State_.Y);
      } else if constexpr (!kTested) {
        const Direction& direction = Turtle_.Headings_.Of(State_.D);
        State_.X = static_cast<double>(State_.X + direction.Cos * step);
        State_.Y = static_cast<double>(State_.Y + direction.Sin * step);
        to = PixelInRange(State_.X, State_.Y);
      } else {
        const Direction& direction = Turtle_.Headings_.Of(State_.D);
        if (!TryStoreDouble(State_.X + direction.Cos * step, State_.X) ||
            !TryStoreDouble(State_.Y + direction.Sin * step, State_.Y)) [[unlikely]] {
          return Fail(Fault::Overflow);
        }
        if (!TryPixelOf(State_.X, State_.Y, to)) [[unlikely]] {
          return Fail(Fault::Invalid);
        }
      }
      if constexpr (kToPoster) {
        DrawOnPoster(At_, to);
      } else {
        Turtle_.Surface_.DrawLine(At_, to);
      }
      At_ = to;
      if constexpr (kToSink) Tell({State_.X, State_.Y, State_.D, false, to});
      Refresh();
      return true;
    }

    bool TurnRight(double angle) {
      Status_.SetActivity(Activity::TurningRight);
      if constexpr (kChecks == Checks::NoneExactTurns) {
        State_.D = static_cast<double>(State_.D - angle);
      } else if constexpr (kChecks == Checks::None) {
        State_.D = static_cast<double>(Extended(State_.D) - angle);
      } else if (!TryStoreDouble(Extended(State_.D) - angle, State_.D)) [[unlikely]] {
        return Fail(Fault::Overflow);
      }
      Refresh();
      return true;
    }

    bool Save() {
      Status_.SetActivity(Activity::Saving);
      if (SavedCount_ == kMaxSavedStates) [[unlikely]] {
        return Fail(Fault::StackFull);
      }
      Turtle_.SavedStates_[SavedCount_] = State_;
      ++SavedCount_;
      if constexpr (kTested) {
        SavedReach_ = std::max({SavedReach_, std::fabs(State_.X), std::fabs(State_.Y),
                                std::fabs(State_.D)});
      }
      if constexpr (kChecks != Checks::NoneExactTurns) {
        SavedGrain_ = std::min(SavedGrain_, GrainExponent(State_.D));
      }
      return true;
    }

    bool Restore() {
      Status_.SetActivity(Activity::Restoring);
      if (SavedCount_ == 0) return true;
      --SavedCount_;
      if constexpr (!kTested) {
        // The panels go on showing the state this restore leaves.
        if (Shown_) ShowState();
        Shown_ = false;
      }
      State_ = Turtle_.SavedStates_[SavedCount_];
      if constexpr (kChecks == Checks::NoneExactTurns) PlaceRows();
      if constexpr (!kTested) {
        At_ = PixelInRange(State_.X, State_.Y);
      } else if (!TryPixelOf(State_.X, State_.Y, At_)) [[unlikely]] {
        return Fail(Fault::Invalid);
      }
      if constexpr (kToSink) Tell({State_.X, State_.Y, 0, true, At_});
      return true;
    }

    // Makes the turtle what the moves so far have made it, then throws the
    // error a move recorded, if any. Defined here, as an out-of-line call
    // taking the copy's address would keep it in memory all along.
    void Finish() {
      if constexpr (kToSink) TellGathered();
      if constexpr (kToPoster) Turtle_.Poster_->PlaceAt(At_);
      if (!kTested && Shown_) ShowState();
      Turtle_.State_ = State_;
      Turtle_.Status_ = Status_;
      Turtle_.Surface_.MoveTo(At_);
      Turtle_.SavedCount_ = SavedCount_;
      Turtle_.SavedReach_ = SavedCount_ == 0 ? 0 : SavedReach_;
      Turtle_.SavedGrain_ = SavedCount_ == 0 ? kZeroGrain : SavedGrain_;
      if (Fault_ != Fault::None) [[unlikely]] {
        ThrowFault(Fault_);
      }
    }

   private:
    // Gathers a move for the sink, which is told a batch at a time: a call
    // out of the loop at every move would make the compiler keep the
    // working copy's fields in memory around it.
    void Tell(const ToldMove& move) {
      Turtle_.SinkMoves_[Gathered_] = move;
      if (++Gathered_ == kSinkBatch) [[unlikely]] {
        TellGathered();
      }
    }
    void TellGathered() {
      if (Gathered_ == 0) return;
      Turtle_.Sink_->Told({Turtle_.SinkMoves_.data(), Gathered_});
      Gathered_ = 0;
    }

    // Draws the line from `from` to `to`, pixels of the surface's grid, on
    // the poster. Without tests every pixel lies near the grid's origin
    // (below kFreeReach), which the poster then need not check.
    void DrawOnPoster(PixelPoint from, PixelPoint to) {
      if constexpr (kTested) {
        Turtle_.Poster_->DrawGridLine(from, to);
      } else {
        Turtle_.Poster_->DrawNearGridLine(from, to);
      }
    }

    bool Fail(Fault fault) {
      Fault_ = fault;
      return false;
    }

    // A forward move's additions with exact turns, where few headings come
    // again and again: through the binade numbers of their steps, so that
    // the coordinates wait on integer additions (BinadeStep.h), and in
    // extended precision where those do not hold.
    void AddStepByBinades(double step) {
      if (PlainAdds_) [[unlikely]] {
        const Direction& direction = Turtle_.Headings_.Of(State_.D);
        State_.X = static_cast<double>(State_.X + direction.Cos * step);
        State_.Y = static_cast<double>(State_.Y + direction.Sin * step);
        return;
      }
      const uint64_t heading = std::bit_cast<uint64_t>(State_.D);
      const std::size_t entry = HeadingBinadeSteps::EntryOf(heading);
      uint64_t x = std::bit_cast<uint64_t>(State_.X);
      uint64_t y = std::bit_cast<uint64_t>(State_.Y);
      const HeadingBinadeSteps::Entry& onX = XRow_[entry];
      const HeadingBinadeSteps::Entry& onY = YRow_[entry];
      const uint64_t sumX = x + static_cast<uint64_t>(onX.Increment);
      const uint64_t sumY = y + static_cast<uint64_t>(onY.Increment);
      const bool known = ((onX.Heading ^ heading) | (onY.Heading ^ heading)) == 0;
      if (known && BinadeStepHolds(sumX, XLow_) && BinadeStepHolds(sumY, YLow_)) [[likely]] {
        State_.X = std::bit_cast<double>(sumX);
        State_.Y = std::bit_cast<double>(sumY);
        return;
      }
      // A stretch that keeps meeting headings it has not stepped along
      // before, as a slow curve's does, gains nothing from the numbers and
      // adds plainly from then on.
      if (!known) PlainAdds_ = ++NewHeadings_ == kMostNewHeadings;
      const Direction& direction = Turtle_.Headings_.Of(State_.D);
      const uint64_t movedX = Turtle_.XSteps_.AddAcross(x, XRow_, heading, direction.Cos * step);
      const uint64_t movedY = Turtle_.YSteps_.AddAcross(y, YRow_, heading, direction.Sin * step);
      State_.X = std::bit_cast<double>(movedX);
      State_.Y = std::bit_cast<double>(movedY);
      if (((movedX ^ x) | (movedY ^ y)) >> 52 != 0) PlaceRows();
    }

    // Finds the binade rows of the position, wherever it changes but by a
    // move's own additions.
    void PlaceRows() {
      const uint64_t x = std::bit_cast<uint64_t>(State_.X);
      const uint64_t y = std::bit_cast<uint64_t>(State_.Y);
      XRow_ = Turtle_.XSteps_.RowOf(x);
      YRow_ = Turtle_.YSteps_.RowOf(y);
      XLow_ = BinadeLow(x);
      YLow_ = BinadeLow(y);
    }

    // Refreshes the status line. Without tests, a stretch notes only that
    // the panels show the state, and copies it when that is about to change
    // without a refresh (a restore) or at the end, so that a move does not
    // store X, Y and D twice.
    void Refresh() {
      if constexpr (!kTested) {
        Shown_ = true;
        Status_.SetActivity(Activity::None);
      } else {
        Status_.Refresh(State_);
      }
    }

    // Copies the state into the panels, leaving the activity as it stands.
    void ShowState() {
      const Activity activity = Status_.CurrentActivity();
      Status_.Refresh(State_);
      Status_.SetActivity(activity);
    }

    Turtle& Turtle_;
    TTurtleState State_;
    StatusLine Status_;
    PixelPoint At_;
    int32_t SavedCount_;
    double SavedReach_;
    int SavedGrain_;
    // With exact turns, the binade rows of X and Y, and the lowest bits a
    // sum may take in each (BinadeStepHolds).
    HeadingBinadeSteps::Entry* XRow_ = nullptr;
    HeadingBinadeSteps::Entry* YRow_ = nullptr;
    uint64_t XLow_ = 0;
    uint64_t YLow_ = 0;
    // Headings met that the rows had no entry for, and whether there were
    // so many that the moves add plainly for the rest of the stretch.
    static constexpr int kMostNewHeadings = 16;
    int NewHeadings_ = 0;
    bool PlainAdds_ = false;
    // Whether the panels are to show the state as it stands now.
    bool Shown_ = false;
    // Moves gathered for the sink and not yet told.
    std::size_t Gathered_ = 0;
    Fault Fault_ = Fault::None;

    // Plays compiled pieces on the copy (PiecePlay.h).
    friend class PiecePlayer;
  };

  // Calls commands(moves), which must stop at the first move that returns
  // false, then writes what the moves did back to the turtle and throws the
  // error that stopped them, if any.
  template <typename Commands>
  void Batch(Commands&& commands) {
    Play<Checks::Every>(SavedReach_, SavedGrain_, commands);
  }

  // Batch for a stretch of at most `count` commands that walk `step` and turn
  // by `angle`: calls commands(moves) with moves without tests when nothing
  // can fail in the stretch, with exact turns when they are, and with every
  // test otherwise, so `commands` must take any Moves. Every command changes
  // |X|, |Y| or |D| by at most |step| or |angle| (plus a rounding), and a
  // restore brings back a saved state, which SavedReach_ bounds; below
  // kFreeReach no double overflows and every pixel lies well inside the
  // 64-bit range.
  template <typename Commands>
  void Stretch(uint64_t count, double step, double angle, Commands&& commands) {
    const double commandCount = static_cast<double>(count);
    const double reach =
        std::max({std::fabs(State_.X), std::fabs(State_.Y), std::fabs(State_.D), SavedReach_}) +
        commandCount * std::max(std::fabs(step), std::fabs(angle));
    if (!(reach <= kFreeReach)) {
      Batch(commands);
      return;
    }
    const int headingGrain = std::min(GrainExponent(State_.D), SavedGrain_);
    const double headingReach =
        std::max(std::fabs(State_.D), SavedReach_) + commandCount * std::fabs(angle);
    if (TurnsExact(angle, headingGrain, headingReach)) {
      // Every heading the stretch reaches keeps the grain of its start, its
      // saved headings and its angle.
      XSteps_.ForStep(step);
      YSteps_.ForStep(step);
      Play<Checks::NoneExactTurns>(reach, std::min(headingGrain, GrainExponent(angle)), commands);
    } else {
      Play<Checks::None>(reach, SavedGrain_, commands);
    }
  }

  // Walks `step` pixels along the heading and draws the line there.
  void GoAhead(double step) {
    Batch([step](auto& moves) { moves.GoAhead(step); });
  }
  // Turns clockwise on screen by `angle` degrees; a negative angle turns left.
  void TurnRight(double angle) {
    Batch([angle](auto& moves) { moves.TurnRight(angle); });
  }
  // Pushes the whole state. Throws StackFullError when all slots are taken;
  // the activity text is set either way.
  void Save() {
    Batch([](auto& moves) { moves.Save(); });
  }
  // Pops the top state and moves the surface's current point there without
  // drawing. With nothing saved it only sets the activity text.
  void Restore() {
    Batch([](auto& moves) { moves.Restore(); });
  }

 private:
  // Calls commands(moves) with moves making kChecks, which tell the sink if
  // one is attached, and writes back what they did.
  template <Checks kChecks, typename Commands>
  void Play(double savedReach, int savedGrain, Commands& commands) {
    if (Sink_ == nullptr) [[likely]] {
      Moves<kChecks> moves(*this, savedReach, savedGrain);
      commands(moves);
      moves.Finish();
    } else if (Poster_ != nullptr) {
      Moves<kChecks, Telling::Poster> moves(*this, savedReach, savedGrain);
      commands(moves);
      moves.Finish();
    } else {
      Moves<kChecks, Telling::Sink> moves(*this, savedReach, savedGrain);
      commands(moves);
      moves.Finish();
    }
  }

  // The reach below which a stretch runs without tests: 2^60, a factor of
  // eight below the 64-bit pixel range, which covers the roundings of a
  // stretch's stores many times over.
  static constexpr double kFreeReach = 0x1p60;

  TTurtleState State_;
  std::array<TTurtleState, kMaxSavedStates> SavedStates_{};
  int32_t SavedCount_ = 0;
  // At least |X|, |Y| and |D| of every saved state; 0 with none saved.
  double SavedReach_ = 0;
  // Every saved heading is a whole multiple of 2^SavedGrain_; kZeroGrain
  // with none saved.
  int SavedGrain_ = kZeroGrain;
  Surface Surface_;
  StatusLine Status_;
  // The client of the last reset, which a sink attached later is told.
  ClientSize ResetClient_;
  DrawingSink* Sink_ = nullptr;
  // The poster drawn on in place of the surface, which is Sink_ as well
  // for the resets and lifts it is told.
  BitSurface* Poster_ = nullptr;
  // Moves gathered for the sink, told kSinkBatch at a time and at the end
  // of every stretch, so that none waits past the moves that gathered it.
  static constexpr std::size_t kSinkBatch = 1024;
  std::vector<ToldMove> SinkMoves_;

  HeadingTable Headings_;
  // The binade numbers of the steps moves with exact turns take, along X
  // and along Y.
  HeadingBinadeSteps XSteps_;
  HeadingBinadeSteps YSteps_;

  // Reads the headings' table, the surface and the saved states as the
  // moves do (PiecePlay.h).
  friend class PiecePlayer;
};

}  // namespace cherepakha
