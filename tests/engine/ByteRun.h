#pragma once

// The command run as it was before pieces were compiled, kept as the
// reference the compiled play is compared with; the same run with every
// stretch compiled and played; a sink that writes down what it is told; and
// the comparison of two turtles down to their saved states.

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CommandDecode.h"
#include "CommandRun.h"
#include "CompiledPiece.h"
#include "DrawingSink.h"
#include "PiecePlay.h"
#include "PieceRun.h"
#include "RunControl.h"
#include "RunChecks.h"
#include "SameBits.h"
#include "Turtle.h"

namespace cherepakha {

// RunCommands decoding every byte: the same stretches, the same checks of
// progress and cancel, each byte's move called in turn.
inline RunOutcome RunByteByByte(Turtle& turtle, std::string_view commands, double step,
                                double angle, RunControl* control = nullptr) {
  const uint64_t total = commands.size();
  const uint64_t chunk = control != nullptr ? RunControl::kCheckInterval : total;
  for (uint64_t done = 0; done < total;) {
    if (control != nullptr && !control->Continue(done, total)) return RunOutcome::Cancelled;
    const uint64_t length = std::min(chunk, total - done);
    const std::string_view piece = commands.substr(done, length);
    for (std::size_t at = 0; at < piece.size(); at += RunControl::kCheckInterval) {
      const std::string_view stretch = piece.substr(at, RunControl::kCheckInterval);
      const double left = -angle;
      turtle.Stretch(stretch.size(), step, angle, [&](auto& moves) {
        DecodeCommands(stretch, step, angle, left, moves);
      });
    }
    done += length;
  }
  if (control != nullptr) control->Continue(total, total);
  return RunOutcome::Completed;
}

// RunByteByByte with each stretch compiled and played.
inline RunOutcome RunCompiled(Turtle& turtle, std::string_view commands, double step, double angle,
                       RunControl* control) {
  CompiledPiece piece;
  PiecePlayer player;
  const uint64_t total = commands.size();
  for (uint64_t done = 0; done < total; done += RunControl::kCheckInterval) {
    if (control != nullptr && !control->Continue(done, total)) return RunOutcome::Cancelled;
    const std::string_view stretch = commands.substr(done, RunControl::kCheckInterval);
    piece.Compile(stretch);
    PlayPiece(turtle, player, piece, stretch, step, angle);
  }
  if (control != nullptr) control->Continue(total, total);
  return RunOutcome::Completed;
}

// Writes down every move a sink is told, bit for bit.
class MoveLog final : public DrawingSink {
 public:
  void Reset(ClientSize client) noexcept override { Add(0, client.Width, client.Height, 0); }
  void JumpTo(double x, double y) noexcept override { Add(1, x, y, 0); }
  void LineTo(double x, double y, double heading) noexcept override { Add(2, x, y, heading); }
  std::vector<uint64_t> Told;

 private:
  void Add(uint64_t kind, double a, double b, double c) {
    Told.insert(Told.end(), {kind, std::bit_cast<uint64_t>(a), std::bit_cast<uint64_t>(b),
                             std::bit_cast<uint64_t>(c)});
  }
};

// How a run ended: completed, cancelled, or the error's text.
inline std::string Ending(const auto& run) {
  try {
    return run() == RunOutcome::Completed ? "completed" : "cancelled";
  } catch (const ReportedError& error) {
    return std::string("error: ") + error.what();
  }
}

// What differs between two turtles, or an empty string: SameTurtle's state,
// panels, point and pixels, then every saved state, popped one by one from
// copies of both.
inline std::string TurtleDifference(const Turtle& a, const Turtle& b) {
  if (!SameTurtle(a, b)) {
    const TTurtleState& s = a.State();
    const TTurtleState& t = b.State();
    return "turtles differ: X " + std::to_string(s.X) + " / " + std::to_string(t.X) + ", Y " +
           std::to_string(s.Y) + " / " + std::to_string(t.Y) + ", D " + std::to_string(s.D) +
           " / " + std::to_string(t.D) + ", saved " + std::to_string(a.SavedCount()) + " / " +
           std::to_string(b.SavedCount()) + ", activity '" + a.Status().PanelText(4) + "' / '" +
           b.Status().PanelText(4) + "'";
  }
  if (a.SavedCount() == 0) return "";
  // Kept from call to call, as a turtle is large enough to be mapped afresh
  // each time, which a fuzzer's many short runs would spend most time on.
  static const auto left = std::make_unique<Turtle>();
  static const auto right = std::make_unique<Turtle>();
  *left = a;
  *right = b;
  for (int32_t depth = a.SavedCount(); depth > 0; --depth) {
    const std::string leftEnd = Ending([&] {
      left->Restore();
      return RunOutcome::Completed;
    });
    const std::string rightEnd = Ending([&] {
      right->Restore();
      return RunOutcome::Completed;
    });
    const TTurtleState& s = left->State();
    const TTurtleState& t = right->State();
    if (leftEnd != rightEnd || !SameBits(s.X, t.X) || !SameBits(s.Y, t.Y) ||
        !SameBits(s.D, t.D) || left->Canvas().CurrentPoint() != right->Canvas().CurrentPoint()) {
      return "saved state " + std::to_string(depth) + " differs";
    }
  }
  return "";
}

}  // namespace cherepakha
