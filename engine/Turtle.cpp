/*
 * Handles the turtle's resets, lifts and sink changes, and throws the errors that the header's
 * moves only record. Resets and lifts keep the state, the surface's current point and any attached
 * sink in step.
 */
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
  ResetClient_ = client;
  if (Sink_ != nullptr) Sink_->Reset(client);
  WriteStatusBar();
}

void Turtle::AttachSink(DrawingSink* sink) {
  // Sized before Sink_ changes, as the moves write here by index and a failed allocation then
  // leaves the old sink attached.
  if (sink != nullptr) SinkMoves_.resize(kSinkBatch);
  Sink_ = sink;
  Poster_ = nullptr;
  if (sink == nullptr) return;
  sink->Reset(ResetClient_);
  if (State_.X != 0 || State_.Y != 0) TellJump();
}

void Turtle::DrawOnPoster(BitSurface* poster) {
  // Comes first because AttachSink clears Poster_; a null poster detaches both.
  AttachSink(poster);
  Poster_ = poster;
}

void Turtle::MoveTo(double x, double y) {
  PixelPoint pixel;
  // Thrown before any field is stored, so the turtle stays where it was.
  if (!TryPixelOf(x, y, pixel)) ThrowFault(Fault::Invalid);
  State_.X = x;
  State_.Y = y;
  Surface_.MoveTo(pixel);
  if (Sink_ != nullptr) TellJump();
  WriteStatusBar();
}

void Turtle::TellJump() {
  const ToldMove jump{State_.X, State_.Y, 0, true, Surface_.CurrentPoint()};
  Sink_->Told({&jump, 1});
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
