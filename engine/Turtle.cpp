#include "Turtle.h"

namespace cherepakha {
namespace {

constexpr Extended kOrigin = kSurfaceSize / 2;

// The pixel of a position; throws FloatError(Invalid) when it lies outside the
// 64-bit range. The row is rounded first; both fail the same way, so the
// order only matters to someone stepping through in a debugger.
PixelPoint PixelOf(const TTurtleState& state) {
  const int64_t row = RoundToInt64(kOrigin - state.Y);
  const int64_t column = RoundToInt64(kOrigin + state.X);
  return {column, row};
}

}  // namespace

Turtle::Turtle() {
  Surface_.MoveTo({kSurfaceSize / 2, kSurfaceSize / 2});
}

void Turtle::Reset(ClientSize client) {
  Surface_.SetBrushColor(kWhite);
  Surface_.Rectangle(0, 0, client.Width, client.Height);
  State_ = TTurtleState{};
  SavedCount_ = 0;
  Surface_.MoveTo({kSurfaceSize / 2, kSurfaceSize / 2});
  WriteStatusBar();
}

void Turtle::GoAhead(double step) {
  Status_.SetActivity(Activity::GoingForward);
  const Direction& direction = Headings_.Of(State_.D);
  State_.X = StoreDouble(State_.X + direction.Cos * step);
  State_.Y = StoreDouble(State_.Y + direction.Sin * step);
  Surface_.LineTo(PixelOf(State_));
  WriteStatusBar();
}

void Turtle::TurnRight(double angle) {
  Status_.SetActivity(Activity::TurningRight);
  State_.D = StoreDouble(Extended(State_.D) - angle);
  WriteStatusBar();
}

void Turtle::Save() {
  Status_.SetActivity(Activity::Saving);
  if (SavedCount_ == kMaxSavedStates) throw StackFullError();
  SavedStates_[SavedCount_] = State_;
  ++SavedCount_;
}

void Turtle::Restore() {
  Status_.SetActivity(Activity::Restoring);
  if (SavedCount_ == 0) return;
  --SavedCount_;
  const TTurtleState& saved = SavedStates_[SavedCount_];
  State_ = saved;
  // Rounded from the saved copy: State_ was only just written, by overlapping
  // block moves that the processor cannot forward to a load of Y.
  Surface_.MoveTo(PixelOf(saved));
}

}  // namespace cherepakha
