// A command string, a step, an angle and a start: played compiled a stretch
// at a time, the string must leave the turtle, its saved states, the
// surface, the panels, the sink and the error exactly as running it byte by
// byte does; and read as a small L-system, its expansion run through the
// walk's compiled blocks must end as the expansion's bytes do.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "ByteRun.h"
#include "LSystemRun.h"
#include "LSystemWalk.h"

namespace {

using namespace cherepakha;

// Steps and angles that exercise exact turns of several grains, turns that
// are not exact, and sizes that overflow or leave the pixels part-way.
constexpr double kSteps[] = {1, 0.3, 2.5, 0x1p-13, -2, 4e17, 1e307, 0.1};
constexpr double kAngles[] = {90, 45, 60, 25, 0x1p-23, 0.1, 1e-7, -90, 0, 1e307, 0x1p40, 120};

template <typename T>
T Take(const uint8_t*& data, size_t& size) {
  T value{};
  const size_t n = size < sizeof value ? size : sizeof value;
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

void Check(bool same) {
  if (!same) std::abort();
}

// The prefix on both, then the commands compiled on one and by bytes on the
// other, with sinks when asked.
// Two turtles, reset before each use: a turtle is large enough to be mapped
// afresh each time it is made, which would take most of a short run.
Turtle& Played() {
  static const auto turtle = std::make_unique<Turtle>();
  return *turtle;
}
Turtle& Reference() {
  static const auto turtle = std::make_unique<Turtle>();
  return *turtle;
}

void CompareText(std::string_view prefix, std::string_view commands, double step, double angle,
                 bool sinks) {
  Turtle* const played = &Played();
  Turtle* const reference = &Reference();
  MoveLog playedLog;
  MoveLog referenceLog;
  played->Reset(kDesignedClient);
  reference->Reset(kDesignedClient);
  if (sinks) {
    played->AttachSink(&playedLog);
    reference->AttachSink(&referenceLog);
  }
  Check(Ending([&] { return RunByteByByte(*played, prefix, step, angle); }) ==
        Ending([&] { return RunByteByByte(*reference, prefix, step, angle); }));
  Check(Ending([&] { return RunCompiled(*played, commands, step, angle, nullptr); }) ==
        Ending([&] { return RunByteByByte(*reference, commands, step, angle); }));
  played->AttachSink(nullptr);
  reference->AttachSink(nullptr);
  Check(playedLog.Told == referenceLog.Told);
  Check(TurtleDifference(*played, *reference).empty());
}

// The commands as a system: the first byte's rule is the next few bytes,
// the axiom the rest, expanded a few rounds; its run watched when asked,
// which splits its blocks at the checks, and then cancelled where asked.
void CompareSystem(std::string_view commands, double step, double angle, uint32_t rounds,
                   bool watched, uint64_t cancelAt) {
  if (commands.size() < 2) return;
  const std::size_t ruleLength = 1 + static_cast<unsigned char>(commands[1]) % 8;
  LSystem system;
  system.Rules.push_back({commands[0], std::string(commands.substr(2, ruleLength))});
  system.Axiom = std::string(commands.substr(std::min(commands.size(), 2 + ruleLength)));
  if (system.Axiom.empty() || ExpansionLength(system, rounds) > 20000) return;
  Turtle* const played = &Played();
  Turtle* const reference = &Reference();
  played->Reset(kDesignedClient);
  reference->Reset(kDesignedClient);
  const LSystemExpansion expansion{system, rounds};
  const std::string text = Expand(system, rounds);
  CancelAfter playedControl(cancelAt);
  CancelAfter referenceControl(cancelAt);
  Check(Ending([&] {
          return RunLSystem(*played, expansion, step, angle, watched ? &playedControl : nullptr);
        }) == Ending([&] {
          return RunByteByByte(*reference, text, step, angle, watched ? &referenceControl : nullptr);
        }));
  Check(playedControl.Done() == referenceControl.Done());
  Check(TurtleDifference(*played, *reference).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t choice = Take<uint8_t>(data, size);
  const uint8_t prefixByte = Take<uint8_t>(data, size);
  const uint8_t prefixLength = prefixByte % 64;
  // Its top bits: the system's run watched, and cancelled at a byte.
  const bool watched = (prefixByte & 0x40) != 0;
  const uint64_t cancelAt = (prefixByte & 0x80) != 0 ? uint64_t{choice} * 97 : UINT64_MAX;
  // Now and then a step or an angle from the input's own bits.
  double step = kSteps[choice % std::size(kSteps)];
  double angle = kAngles[(choice / 8) % std::size(kAngles)];
  if ((choice & 0xc0) == 0xc0) angle = Take<double>(data, size);
  if ((choice & 0xc0) == 0x80) step = Take<double>(data, size);
  const std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view prefix = rest.substr(0, std::min<std::size_t>(prefixLength, rest.size()));
  const std::string_view commands = rest.substr(prefix.size());
  CompareText(prefix, commands, step, angle, (choice & 0x20) != 0);
  CompareSystem(commands, step, angle, 1 + choice % 6, watched, cancelAt);
  return 0;
}
