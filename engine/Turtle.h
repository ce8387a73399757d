#pragma once

#include <array>
#include <cstdint>

#include "Extended.h"
#include "HeadingTable.h"
#include "StatusLine.h"
#include "Surface.h"
#include "TurtleState.h"

namespace cherepakha {

inline constexpr int kMaxSavedStates = 1000;

// The window's client size, which the reset outlines on the surface.
struct ClientSize {
  int64_t Width = 0;
  int64_t Height = 0;
};

// The client area the window was designed for: the window opens at this size,
// and the headless renderer, the fuzz targets and the benchmarks take it as
// theirs, so that all of them reset the surface alike.
inline constexpr ClientSize kDesignedClient{553, 479};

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

  // The four moves, as a command string runs them, on a working copy of what
  // they change: the state, the status line, the surface's current point and
  // the number of saved states. A loop over millions of commands keeps the
  // copy in registers, where the turtle's own fields would go back to memory
  // at every line drawn out of line and every pixel written, and would be
  // read back right after being stored, which stalls the processor.
  //
  // Each move behaves as the turtle's method of the same name, except that
  // where the method throws, the move records the error and returns false;
  // the caller must then stop. Nothing is thrown inside the loop, so the
  // compiler need not keep the copy in memory for an exception handler.
  class Moves {
   public:
    explicit Moves(Turtle& turtle)
        : Turtle_(turtle),
          State_(turtle.State_),
          Status_(turtle.Status_),
          At_(turtle.Surface_.CurrentPoint()),
          SavedCount_(turtle.SavedCount_) {}

    bool GoAhead(double step) {
      Status_.SetActivity(Activity::GoingForward);
      const Direction& direction = Turtle_.Headings_.Of(State_.D);
      if (!TryStoreDouble(State_.X + direction.Cos * step, State_.X) ||
          !TryStoreDouble(State_.Y + direction.Sin * step, State_.Y)) [[unlikely]] {
        return Fail(Fault::Overflow);
      }
      PixelPoint to;
      if (!TryPixelOf(State_.X, State_.Y, to)) [[unlikely]] {
        return Fail(Fault::Invalid);
      }
      Turtle_.Surface_.DrawLine(At_, to);
      At_ = to;
      Status_.Refresh(State_);
      return true;
    }

    bool TurnRight(double angle) {
      Status_.SetActivity(Activity::TurningRight);
      if (!TryStoreDouble(Extended(State_.D) - angle, State_.D)) [[unlikely]] {
        return Fail(Fault::Overflow);
      }
      Status_.Refresh(State_);
      return true;
    }

    bool Save() {
      Status_.SetActivity(Activity::Saving);
      if (SavedCount_ == kMaxSavedStates) [[unlikely]] {
        return Fail(Fault::StackFull);
      }
      Turtle_.SavedStates_[SavedCount_] = State_;
      ++SavedCount_;
      return true;
    }

    bool Restore() {
      Status_.SetActivity(Activity::Restoring);
      if (SavedCount_ == 0) return true;
      --SavedCount_;
      State_ = Turtle_.SavedStates_[SavedCount_];
      if (!TryPixelOf(State_.X, State_.Y, At_)) [[unlikely]] {
        return Fail(Fault::Invalid);
      }
      return true;
    }

    // Makes the turtle what the moves so far have made it, then throws the
    // error a move recorded, if any. Defined here, as an out-of-line call
    // taking the copy's address would keep it in memory all along.
    void Finish() const {
      Turtle_.State_ = State_;
      Turtle_.Status_ = Status_;
      Turtle_.Surface_.MoveTo(At_);
      Turtle_.SavedCount_ = SavedCount_;
      if (Fault_ != Fault::None) [[unlikely]] {
        Throw(Fault_);
      }
    }

   private:
    enum class Fault : uint8_t { None, Overflow, Invalid, StackFull };

    // Throws the error for `fault`, which is not None.
    [[noreturn]] static void Throw(Fault fault);

    bool Fail(Fault fault) {
      Fault_ = fault;
      return false;
    }

    Turtle& Turtle_;
    TTurtleState State_;
    StatusLine Status_;
    PixelPoint At_;
    int32_t SavedCount_;
    Fault Fault_ = Fault::None;
  };

  // Calls commands(moves), which must stop at the first move that returns
  // false, then writes what the moves did back to the turtle and throws the
  // error that stopped them, if any.
  template <typename Commands>
  void Batch(Commands&& commands) {
    Moves moves(*this);
    commands(moves);
    moves.Finish();
  }

  // Walks `step` pixels along the heading and draws the line there.
  void GoAhead(double step) {
    Batch([step](Moves& moves) { moves.GoAhead(step); });
  }
  // Turns clockwise on screen by `angle` degrees; a negative angle turns left.
  void TurnRight(double angle) {
    Batch([angle](Moves& moves) { moves.TurnRight(angle); });
  }
  // Pushes the whole state. Throws StackFullError when all slots are taken;
  // the activity text is set either way.
  void Save() {
    Batch([](Moves& moves) { moves.Save(); });
  }
  // Pops the top state and moves the surface's current point there without
  // drawing. With nothing saved it only sets the activity text.
  void Restore() {
    Batch([](Moves& moves) { moves.Restore(); });
  }

  // Refreshes panels 0-3 from the state and empties the activity panel.
  void WriteStatusBar() { Status_.Refresh(State_); }

 private:
  static constexpr Extended kOrigin = kSurfaceSize / 2;

  // The pixel of a position into `pixel`; false, leaving it alone, when the
  // position lies outside the 64-bit range. The row is rounded first; both
  // fail the same way, so the order only matters to someone stepping through
  // in a debugger.
  static bool TryPixelOf(double x, double y, PixelPoint& pixel) {
    int64_t row;
    int64_t column;
    if (!TryRoundToInt64(kOrigin - y, row) || !TryRoundToInt64(kOrigin + x, column)) return false;
    pixel = {column, row};
    return true;
  }

  TTurtleState State_;
  std::array<TTurtleState, kMaxSavedStates> SavedStates_{};
  int32_t SavedCount_ = 0;
  Surface Surface_;
  StatusLine Status_;

  HeadingTable Headings_;
};

}  // namespace cherepakha
