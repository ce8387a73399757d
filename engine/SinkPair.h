#pragma once

// Two sinks told the same moves, for a turtle that tells one.

#include "DrawingSink.h"

namespace cherepakha {

// Tells `First` and then `Second` every move, so that a poster and a vector
// file are drawn from one run. Both must outlive the pair.
class SinkPair final : public DrawingSink {
 public:
  SinkPair(DrawingSink& first, DrawingSink& second) : First_(first), Second_(second) {}

  void Reset(ClientSize client) noexcept override {
    First_.Reset(client);
    Second_.Reset(client);
  }
  void JumpTo(double x, double y) noexcept override {
    First_.JumpTo(x, y);
    Second_.JumpTo(x, y);
  }
  void LineTo(double x, double y, double heading) noexcept override {
    First_.LineTo(x, y, heading);
    Second_.LineTo(x, y, heading);
  }
  void Told(std::span<const ToldMove> moves) noexcept override {
    First_.Told(moves);
    Second_.Told(moves);
  }

 private:
  DrawingSink& First_;
  DrawingSink& Second_;
};

}  // namespace cherepakha
