#include "LSystemRun.h"

#include "SourceRun.h"

namespace cherepakha {

ExpansionSource::ExpansionSource(const LSystemExpansion& expansion) : Expansion_(expansion) {}

uint64_t ExpansionSource::Restart() {
  Walk_.emplace(Expansion_.System, Expansion_.Rounds);
  return ExpansionLength(Expansion_.System, Expansion_.Rounds);
}

std::size_t ExpansionSource::Next(std::span<char> buffer) {
  return Walk_->Next(buffer);
}

RunOutcome RunLSystem(Turtle& turtle, const LSystemExpansion& expansion, double step, double angle,
                      RunControl* control) {
  ExpansionSource source(expansion);
  return RunSource(turtle, source, step, angle, control);
}

}  // namespace cherepakha
