#include "Turtle.h"

namespace cherepakha {

Turtle::Turtle() {
  Surface_.MoveTo({kOriginPixel, kOriginPixel});
}

void Turtle::Reset(ClientSize client) {
  Surface_.SetBrushColor(kWhite);
  Surface_.Rectangle(0, 0, client.Width, client.Height);
  State_ = TTurtleState{};
  SavedCount_ = 0;
  SavedReach_ = 0;
  SavedGrain_ = kZeroGrain;
  Surface_.MoveTo({kOriginPixel, kOriginPixel});
  WriteStatusBar();
}

void Turtle::MoveTo(double x, double y) {
  PixelPoint pixel;
  if (!TryPixelOf(x, y, pixel)) ThrowFault(Fault::Invalid);
  State_.X = x;
  State_.Y = y;
  Surface_.MoveTo(pixel);
  WriteStatusBar();
}

void Turtle::ThrowFault(Fault fault) {
  switch (fault) {
    case Fault::Overflow: throw FloatError(FloatFault::Overflow);
    case Fault::Invalid: throw FloatError(FloatFault::Invalid);
    case Fault::None:
    case Fault::StackFull: break;
  }
  throw StackFullError();
}

}  // namespace cherepakha
