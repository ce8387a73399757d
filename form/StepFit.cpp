#include "StepFit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "CommandDecode.h"
#include "Extended.h"
#include "FieldRead.h"
#include "HeadingTable.h"
#include "LSystemWalk.h"
#include "PositionPixel.h"
#include "Surface.h"
#include "Turtle.h"

namespace cherepakha {
namespace {

// Whether a position's pixel, as the turtle computes it, is on the surface.
bool OnSurface(double x, double y) {
  PixelPoint pixel;
  if (!TryPixelOf(x, y, pixel)) return false;
  return pixel.Y >= 0 && pixel.Y < kSurfaceSize && pixel.X >= 0 && pixel.X < kSurfaceSize;
}

// Counts the commands walked over all passes and asks the control whether to
// go on.
class Progress {
 public:
  Progress(RunControl* control, uint64_t length, int passes)
      : Control_(control), Length_(length), Total_(Times(length, passes)) {}

  // Called as a pass begins; a pass beyond those expected raises the total.
  void StartPass(int pass) {
    Total_ = std::max(Total_, Times(Length_, pass));
  }
  bool Continue(uint64_t walked) {
    Done_ = std::min(Done_ + walked, Total_);
    return Control_ == nullptr || Control_->Continue(Done_, Total_);
  }
  void Finish() {
    if (Control_ != nullptr) Control_->Continue(Total_, Total_);
  }

 private:
  static uint64_t Times(uint64_t length, int passes) {
    uint64_t total = 0;
    return __builtin_mul_overflow(length, static_cast<uint64_t>(passes), &total) ? UINT64_MAX
                                                                                : total;
  }
  RunControl* Control_;
  uint64_t Length_;
  uint64_t Total_;
  uint64_t Done_ = 0;
};

enum class PassEnd { Walked, Stopped, Cancelled };

// Walks the expansion a piece at a time, giving each to `take` until it
// returns false; checks with `progress` at every piece.
template <typename Take>
PassEnd Pass(const LSystemExpansion& expansion, Progress* progress, Take&& take) {
  LSystemWalk walk(expansion.System, expansion.Rounds);
  char piece[RunControl::kCheckInterval];
  while (const std::size_t got = walk.Next(piece)) {
    if (progress != nullptr && !progress->Continue(got)) return PassEnd::Cancelled;
    if (!take(std::string_view(piece, got))) return PassEnd::Stopped;
  }
  return PassEnd::Walked;
}

// The moves of a pass, for DecodeCommands: turns, saves and restores made on
// `now` as the turtle makes them, saving into `saved`, and `forward(now,
// step)` for each "F". A move returns false at an error, or when `forward`
// does, which ends the pass.
template <typename State, typename Forward>
class PassMoves {
 public:
  PassMoves(State& now, std::vector<State>& saved, Forward& forward)
      : Now_(now), Saved_(saved), Forward_(forward) {}

  bool GoAhead(double step) { return GoOn(Forward_(Now_, step)); }
  bool TurnRight(double angle) {
    return GoOn(TryStoreDouble(Extended(Now_.D) - angle, Now_.D));
  }
  bool Save() {
    if (Saved_.size() == kMaxSavedStates) return GoOn(false);
    Saved_.push_back(Now_);
    return true;
  }
  bool Restore() {
    if (!Saved_.empty()) {
      Now_ = Saved_.back();
      Saved_.pop_back();
    }
    return true;
  }

  // Whether a move ended the pass.
  bool Stopped() const { return Stopped_; }

 private:
  bool GoOn(bool goOn) {
    Stopped_ = !goOn;
    return goOn;
  }

  State& Now_;
  std::vector<State>& Saved_;
  Forward& Forward_;
  bool Stopped_ = false;
};

// Runs `commands` with `step` and `angle` as the turtle would on `now`,
// saving into `saved`, with `forward(now, step)` for each "F"; false at the
// first error, or when `forward` returns false.
template <typename State, typename Forward>
bool Walk(std::string_view commands, double step, double angle, State& now,
          std::vector<State>& saved, Forward&& forward) {
  PassMoves<State, std::remove_reference_t<Forward>> moves(now, saved, forward);
  DecodeCommands(commands, step, angle, -angle, moves);
  return !moves.Stopped();
}

// The first pass: headings do not depend on the step, so it follows them
// exactly and sums the unit moves, whose extremes times the step bound the
// positions of any step.
struct Extent {
  Extended MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
  bool Fails = false;  // an error whatever the step: a heading overflows, the stack fills
};

class ExtentWalk {
 public:
  ExtentWalk(double heading, double angle) : Angle_(angle) { Now_.D = heading; }

  bool Take(std::string_view commands) {
    // The unit moves, whatever the step passed for them.
    const bool goOn = Walk(commands, 1, Angle_, Now_, Saved_, [this](Unit& now, double) {
      const Direction& direction = Headings_.Of(now.D);
      now.X += direction.Cos;
      now.Y += direction.Sin;
      Extent_.MinX = std::min(Extent_.MinX, now.X);
      Extent_.MaxX = std::max(Extent_.MaxX, now.X);
      Extent_.MinY = std::min(Extent_.MinY, now.Y);
      Extent_.MaxY = std::max(Extent_.MaxY, now.Y);
      return true;
    });
    Extent_.Fails = !goOn;
    return goOn;
  }

  const Extent& Result() const { return Extent_; }

 private:
  struct Unit {
    Extended X = 0, Y = 0;
    double D = 0;
  };

  double Angle_;
  Unit Now_;
  std::vector<Unit> Saved_;
  HeadingTable Headings_;
  Extent Extent_;
};

// A run's positions with one step, computed as the turtle computes them.
class ExactWalk {
 public:
  ExactWalk(const TTurtleState& start, double angle, double step)
      : Now_(start), Angle_(angle), Step_(step) {}

  // False at the first position off the surface or error.
  bool Take(std::string_view commands) {
    return Walk(commands, Step_, Angle_, Now_, Saved_, [this](TTurtleState& now, double step) {
      const Direction& direction = Headings_.Of(now.D);
      return TryStoreDouble(now.X + direction.Cos * step, now.X) &&
             TryStoreDouble(now.Y + direction.Sin * step, now.Y) && OnSurface(now.X, now.Y);
    });
  }

 private:
  TTurtleState Now_;
  double Angle_;
  double Step_;
  std::vector<TTurtleState> Saved_;
  HeadingTable Headings_;
};

// A step of three significant digits as one integer, so that the next one up
// is Index + 1: 900 per power of ten, Index 0 being 1.00.
struct GridStep {
  int64_t Index = 0;

  int Mantissa() const { return static_cast<int>(Modulo(Index, 900)) + 100; }  // 100..999
  int Exponent() const { return static_cast<int>((Index - Modulo(Index, 900)) / 900) - 2; }

  // "123", "12.3", "0.00123", "1.23e-7", "1e9", trailing zeros dropped.
  std::string Text() const {
    std::string digits = std::to_string(Mantissa());
    const int exponent = Exponent();
    std::string text;
    if (exponent >= 0 && exponent <= 3) {
      text = digits + std::string(static_cast<std::size_t>(exponent), '0');
    } else if (exponent < 0 && exponent >= -7) {
      const int point = 3 + exponent;
      text = point > 0 ? digits.substr(0, static_cast<std::size_t>(point)) + "." +
                             digits.substr(static_cast<std::size_t>(point))
                       : "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
      while (text.back() == '0') text.pop_back();
      if (text.back() == '.') text.pop_back();
    } else {
      std::string mantissa = digits.substr(0, 1) + "." + digits.substr(1);
      while (mantissa.back() == '0') mantissa.pop_back();
      if (mantissa.back() == '.') mantissa.pop_back();
      text = mantissa + "e" + std::to_string(exponent + 2);
    }
    return text;
  }

  // The value the step field reads from Text().
  double Value() const { return ReadReal(Text()).Value; }

  // The largest step of the grid at or below `limit` (> 0, finite).
  static GridStep AtOrBelow(Extended limit) {
    const auto power = static_cast<int64_t>(std::floor(std::log10(limit)));
    GridStep step{power * 900 + static_cast<int64_t>(std::floor(limit / std::pow(10.0L, power) * 100)) - 100};
    // The logarithm and the division may be off by one either way.
    while (step.Value() > limit) --step.Index;
    while (GridStep{step.Index + 1}.Value() <= limit) ++step.Index;
    return step;
  }

 private:
  static int64_t Modulo(int64_t a, int64_t b) { return ((a % b) + b) % b; }
};

// Steps below this are not looked for: the start then sits on the edge.
constexpr Extended kSmallestStep = 1e-300L;
// Steps above this are refused, so the texts stay far from the double range.
constexpr Extended kLargestStep = 1e300L;
// The fewest decades below a failing step searched for one that fits.
constexpr int kDecadesDown = 40;

}  // namespace

bool StepFits(const TTurtleState& start, double angle, double step,
              const LSystemExpansion& expansion) {
  if (!OnSurface(start.X, start.Y)) return false;
  ExactWalk walk(start, angle, step);
  return Pass(expansion, nullptr, [&walk](std::string_view piece) { return walk.Take(piece); }) ==
         PassEnd::Walked;
}

StepFit FitStep(const TTurtleState& start, double angle, const LSystemExpansion& expansion,
                RunControl* control) {
  StepFit fit;
  if (!OnSurface(start.X, start.Y)) return fit;
  Progress progress(control, ExpansionLength(expansion.System, expansion.Rounds), 3);
  const auto cancelled = [&fit]() {
    fit = StepFit{StepFitOutcome::Cancelled, "", 0, fit.Passes};
    return fit;
  };

  ExtentWalk measure(start.D, angle);
  progress.StartPass(++fit.Passes);
  if (Pass(expansion, &progress, [&measure](std::string_view piece) { return measure.Take(piece); }) ==
      PassEnd::Cancelled) {
    return cancelled();
  }
  const Extent& extent = measure.Result();
  if (extent.Fails) return fit;

  // Where a pixel stays on the surface: kPixelOrigin + X and kPixelOrigin - Y
  // from kSurfaceLow to kSurfaceHigh, the ties at the very ends left to the
  // exact passes.
  Extended limit = INFINITY;
  const auto bound = [&limit](Extended room, Extended unit) {
    if (unit > 0) limit = std::min(limit, room / unit);
  };
  bound(kSurfaceHigh - kPixelOrigin - start.X, extent.MaxX);
  bound(kPixelOrigin + start.X - kSurfaceLow, -extent.MinX);
  bound(kPixelOrigin - kSurfaceLow - start.Y, extent.MaxY);
  bound(kSurfaceHigh - kPixelOrigin + start.Y, -extent.MinY);
  if (!(limit >= kSmallestStep)) {
    // Even the smallest move to one side leaves the surface.
    progress.Finish();
    return fit;
  }
  if (!(limit < kLargestStep)) {
    if (limit == INFINITY) {
      fit.Outcome = StepFitOutcome::AnyStepFits;
      progress.Finish();
      return fit;
    }
    limit = kLargestStep;
  }

  // The estimate is off by rounding alone, so the step at or below it nearly
  // always fits and the one above it does not; each is checked, the one above
  // only when it lies so near the limit that rounding could decide.
  std::optional<int64_t> fits;  // the largest index known to fit
  std::optional<int64_t> fails;  // the smallest index known to fail
  const auto check = [&](int64_t index) -> std::optional<bool> {
    progress.StartPass(++fit.Passes);
    ExactWalk walk(start, angle, GridStep{index}.Value());
    const PassEnd end =
        Pass(expansion, &progress, [&walk](std::string_view piece) { return walk.Take(piece); });
    if (end == PassEnd::Cancelled) return std::nullopt;
    (end == PassEnd::Walked ? fits : fails) = index;
    return end == PassEnd::Walked;
  };
  const GridStep estimate = GridStep::AtOrBelow(limit);
  if (!check(estimate.Index)) return cancelled();
  if (fits) {
    // Up while the next step is still within a rounding of the limit.
    while (!fails && GridStep{*fits + 1}.Value() <= limit * (1 + 1e-9L)) {
      if (!check(*fits + 1)) return cancelled();
    }
  } else {
    // Down a decade at a time to one that fits, then halving the gap.
    for (int decade = 1; !fits && decade <= kDecadesDown; ++decade) {
      if (!check(estimate.Index - 900 * decade)) return cancelled();
    }
    if (!fits) return fit;
    while (*fails - *fits > 1) {
      if (!check(*fits + (*fails - *fits) / 2)) return cancelled();
    }
  }
  const GridStep answer{*fits};
  fit.Outcome = StepFitOutcome::Found;
  fit.StepText = answer.Text();
  fit.Step = answer.Value();
  progress.Finish();
  return fit;
}

}  // namespace cherepakha
