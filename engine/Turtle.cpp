#include "Turtle.h"

#include <bit>

namespace cherepakha {
namespace {

constexpr Extended kOrigin = kSurfaceSize / 2;

Extended Radians(double degrees) { return Extended(degrees) * kPi / 180; }

}  // namespace

Turtle::Turtle() { Surface_.MoveTo({kSurfaceSize / 2, kSurfaceSize / 2}); }

void Turtle::Reset(ClientSize client) {
  Surface_.SetBrushColor(kWhite);
  Surface_.Rectangle(0, 0, client.Width, client.Height);
  State_ = TTurtleState{};
  SavedCount_ = 0;
  Surface_.MoveTo({kSurfaceSize / 2, kSurfaceSize / 2});
  WriteStatusBar();
}

void Turtle::UpdateDirection() {
  // Compared bit for bit: the sign of a zero heading does not change cos or
  // sin, but a NaN never equals itself and would defeat the cache.
  if (std::bit_cast<uint64_t>(State_.D) == std::bit_cast<uint64_t>(DirectionOf_)) return;
  const Extended r = Radians(State_.D);
  Cos_ = Cos(r);
  Sin_ = Sin(r);
  DirectionOf_ = State_.D;
}

PixelPoint Turtle::CurrentPixel() const {
  // The row is rounded first; both fail the same way, so the order only
  // matters to someone stepping through in a debugger.
  const int64_t row = RoundToInt64(kOrigin - State_.Y);
  const int64_t column = RoundToInt64(kOrigin + State_.X);
  return {column, row};
}

void Turtle::GoAhead(double step) {
  Status_.SetActivity(Activity::GoingForward);
  UpdateDirection();
  State_.X = StoreDouble(State_.X + Cos_ * step);
  State_.Y = StoreDouble(State_.Y + Sin_ * step);
  Surface_.LineTo(CurrentPixel());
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
  State_ = SavedStates_[SavedCount_];
  Surface_.MoveTo(CurrentPixel());
}

}  // namespace cherepakha
