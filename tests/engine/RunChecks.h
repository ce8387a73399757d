#pragma once

// Controls that follow or cancel a run, for tests of progress and cancel.

#include <cstdint>
#include <cstring>

#include "RunControl.h"
#include "Turtle.h"

namespace cherepakha {

// Cancels at the first check at or after `after` units, as a person pressing
// cancel part-way would.
class CancelAfter : public RunControl {
 public:
  explicit CancelAfter(uint64_t after) : After_(after) {}

 protected:
  void OnProgress(uint64_t done, uint64_t) override {
    if (done >= After_) Cancel();
  }

 private:
  uint64_t After_;
};

// Whether two turtles show the same: state bit for bit, saved count, panels,
// current point and every pixel.
inline bool SameTurtle(const Turtle& a, const Turtle& b) {
  const TTurtleState& s = a.State();
  const TTurtleState& t = b.State();
  return std::memcmp(&s.X, &t.X, sizeof s.X) == 0 && std::memcmp(&s.Y, &t.Y, sizeof s.Y) == 0 &&
         std::memcmp(&s.D, &t.D, sizeof s.D) == 0 && s.PenDown == t.PenDown &&
         a.SavedCount() == b.SavedCount() && a.Status().Panels() == b.Status().Panels() &&
         a.Canvas().CurrentPoint() == b.Canvas().CurrentPoint() &&
         std::memcmp(a.Canvas().Bits(), b.Canvas().Bits(),
                     sizeof(Pixel) * kSurfaceSize * kSurfaceSize) == 0;
}

}  // namespace cherepakha
