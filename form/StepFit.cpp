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
#include "CompiledPiece.h"
#include "Extended.h"
#include "FieldRead.h"
#include "HeadingGrain.h"
#include "HeadingTable.h"
#include "LSystemRun.h"
#include "LSystemWalk.h"
#include "PositionPixel.h"
#include "Surface.h"
#include "Turtle.h"

namespace cherepakha {
namespace {

// The pixels a fit keeps the drawing on, and the positions whose pixels
// those are.
class AreaBounds {
 public:
  explicit AreaBounds(const FitArea& area)
      : Origin_{OriginPixelOf(area.Width), OriginPixelOf(area.Height)},
        First_{area.Margin, area.Margin},
        Last_{area.Width - 1 - area.Margin, area.Height - 1 - area.Margin},
        InsideLowX_(static_cast<double>(LowX() + kHair)),
        InsideHighX_(static_cast<double>(HighX() - kHair)),
        InsideLowY_(static_cast<double>(LowY() + kHair)),
        InsideHighY_(static_cast<double>(HighY() - kHair)) {}

  // Whether a position's pixel, as the turtle computes it, lies within:
  // at once for a position more than a hair inside the bounds below, and by
  // its pixel near them, where rounding decides. Nearly every position of a
  // pass is inside, and two comparisons cost less than two roundings.
  bool Holds(double x, double y) const {
    if (x > InsideLowX_ && x < InsideHighX_ && y > InsideLowY_ && y < InsideHighY_) [[likely]] {
      return true;
    }
    PixelPoint pixel;
    if (!TryPixelFrom(Origin_, x, y, pixel)) return false;
    return pixel.X >= First_.X && pixel.X <= Last_.X && pixel.Y >= First_.Y && pixel.Y <= Last_.Y;
  }

  // The positions whose pixels lie within, on each axis, but for the ties at
  // the very ends, which rounding to even decides: a pixel's column c holds
  // the X from c - 0.5 - origin to c + 0.5 - origin, and Y grows upwards
  // while rows grow downwards.
  Extended LowX() const { return First_.X - 0.5L - Origin_.X; }
  Extended HighX() const { return Last_.X + 0.5L - Origin_.X; }
  Extended LowY() const { return Origin_.Y - Last_.Y - 0.5L; }
  Extended HighY() const { return Origin_.Y - First_.Y + 0.5L; }

 private:
  // Far more than the roundings of the bounds to double and of a position's
  // pixel sum, on any surface up to 2^30 pixels a side, and far less than a
  // pixel.
  static constexpr Extended kHair = 0x1p-20L;

  PixelPoint Origin_;
  PixelPoint First_;
  PixelPoint Last_;
  double InsideLowX_, InsideHighX_, InsideLowY_, InsideHighY_;
};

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

enum class PassEnd { Walked, Stopped, Cancelled, SourceFailed };

// How much of a source a pass fetches at once: a run's piece, which keeps a
// walk or a file's reads cheap beside the moves.
constexpr std::size_t kPieceSize = std::size_t{1} << 16;

// An L-system's blocks (LSystemWalk::NextPart), each compiled when first
// met and kept for every pass of a fit: a few symbols' blocks at a few
// depths, of at most a kilobyte each. Every pass walks the same system, so
// the blocks' indices stay.
class PassPieces {
 public:
  const CompiledPiece& Of(const LSystemWalk::Block& block) {
    if (Pieces_.size() <= block.Index) Pieces_.resize(block.Index + 1);
    std::unique_ptr<CompiledPiece>& piece = Pieces_[block.Index];
    if (!piece) {
      piece = std::make_unique<CompiledPiece>();
      piece->Compile(block.Text);
    }
    return *piece;
  }

 private:
  std::vector<std::unique_ptr<CompiledPiece>> Pieces_;
};

// Pass for an L-system's expansion: the bytes between its blocks go to
// walker.Take as they come, and each block, compiled, to walker.TakePiece,
// so that a pass, like a run, plays what the symbols stand for rather than
// deciding what every byte is.
template <typename Walker>
PassEnd PassOverExpansion(const LSystemExpansion& expansion, Progress* progress, Walker& walker,
                          PassPieces& pieces) {
  LSystemWalk walk(expansion.System, expansion.Rounds);
  const auto buffer = std::make_unique_for_overwrite<char[]>(RunControl::kCheckInterval);
  while (true) {
    LSystemWalk::Block block;
    const std::size_t got =
        walk.NextPart(std::span<char>(buffer.get(), RunControl::kCheckInterval), block);
    const std::size_t walked = got != 0 ? got : block.Text.size();
    if (walked == 0) return PassEnd::Walked;
    if (progress != nullptr && !progress->Continue(walked)) return PassEnd::Cancelled;
    const bool goOn = got != 0 ? walker.Take(std::string_view(buffer.get(), got))
                               : walker.TakePiece(pieces.Of(block), block.Text);
    if (!goOn) return PassEnd::Stopped;
  }
}

// Walks the commands from their start a check's worth at a time, giving
// each stretch to walker.Take until it returns false; checks with `progress`
// before every stretch. A text the source holds is walked where it lies; an
// L-system's expansion by its blocks, kept in `pieces`.
template <typename Walker>
PassEnd Pass(CommandSource& commands, Progress* progress, Walker& walker, PassPieces& pieces) {
  if (const auto* expansion = dynamic_cast<const ExpansionSource*>(&commands)) {
    return PassOverExpansion(expansion->Expansion(), progress, walker, pieces);
  }
  commands.Restart();
  const auto walk = [&](std::string_view piece) {
    for (std::size_t at = 0; at < piece.size(); at += RunControl::kCheckInterval) {
      const std::string_view stretch = piece.substr(at, RunControl::kCheckInterval);
      if (progress != nullptr && !progress->Continue(stretch.size())) return PassEnd::Cancelled;
      if (!walker.Take(stretch)) return PassEnd::Stopped;
    }
    return PassEnd::Walked;
  };
  if (const std::optional<std::string_view> text = commands.Held()) return walk(*text);
  const auto piece = std::make_unique_for_overwrite<char[]>(kPieceSize);
  while (const std::size_t got = commands.Next(std::span<char>(piece.get(), kPieceSize))) {
    const PassEnd end = walk(std::string_view(piece.get(), got));
    if (end != PassEnd::Walked) return end;
  }
  return commands.Failure() ? PassEnd::SourceFailed : PassEnd::Walked;
}

// The moves of a pass, for DecodeCommands: turns, saves and restores made
// on a copy of the state as the turtle makes them, saving into `saved`, and
// `advance.Forward(now, step)` for each "F". A move returns false at an
// error, or when Forward does, which ends the pass. With kExactTurns, a turn
// is one subtraction in double, which gives the bits of the extended one
// where the headings' grain allows it (HeadingGrain.h) and cannot overflow.
//
// The state and the advance are copies, taken for a stretch and handed back
// after it, for the reason the turtle's own moves are (Turtle::Moves): a
// loop over millions of commands keeps them in registers, where fields
// reached through references go back to memory at every move and are read
// back right after, which stalls the processor and made a pass cost twice
// a run.
template <bool kExactTurns, typename State, typename Advance>
class PassMoves {
 public:
  PassMoves(const State& now, std::vector<State>& saved, const Advance& advance)
      : Now_(now), Saved_(saved), Advance_(advance) {}

  bool GoAhead(double step) { return GoOn(Advance_.Forward(Now_, step)); }
  bool TurnRight(double angle) {
    if constexpr (kExactTurns) {
      Now_.D = Now_.D - angle;
      return true;
    } else {
      return GoOn(TryStoreDouble(Extended(Now_.D) - angle, Now_.D));
    }
  }
  bool Save() {
    if (Saved_.size() == kMaxSavedStates) return GoOn(false);
    // A copy is pushed, so that the state's own address never escapes into
    // the vector's growth and the state can stay in registers.
    const State pushed = Now_;
    Saved_.push_back(pushed);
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
  const State& Now() const { return Now_; }
  const Advance& Advanced() const { return Advance_; }

 private:
  bool GoOn(bool goOn) {
    Stopped_ = !goOn;
    return goOn;
  }

  State Now_;
  std::vector<State>& Saved_;
  Advance Advance_;
  bool Stopped_ = false;
};

// A pass's turtle: its state and saved states, walked a stretch at a time
// as the turtle would walk them, with `advance.Forward(now, step)` for each
// "F".
template <typename State>
class PassTurtle {
 public:
  PassTurtle(const State& start, double angle) : Now_(start), Angle_(angle) {
    Reach_ = std::fabs(start.D);
    Grain_ = GrainExponent(start.D);
  }

  // Runs `commands`; `advance` takes what they made of it. False at the
  // first error, or when Forward returns false.
  template <typename Advance>
  bool Take(std::string_view commands, double step, Advance& advance) {
    // Every heading of the pass so far, saved ones too, is at most Reach_ in
    // size. While every turn has been exact, each differs from the start's
    // heading by whole multiples of the angle, so it keeps the grain that
    // TurnsExact asks of the start's, Grain_; a stretch's turns are exact
    // when TurnsExact says so for the headings it may reach. Once a stretch
    // was not, the pass goes on in extended precision to its end.
    Reach_ += static_cast<double>(commands.size()) * std::fabs(Angle_);
    ExactSoFar_ = ExactSoFar_ && TurnsExact(Angle_, Grain_, Reach_);
    return ExactSoFar_ ? Run<true>(commands, step, advance) : Run<false>(commands, step, advance);
  }

  // Take for `commands` compiled into `piece`: the piece is played, its
  // forward moves given to advance.Step with their headings' directions
  // worked out once a section, where every turn of the pass so far has been
  // exact and the piece's sections are (SectionExact) and cannot fill the
  // saved states; anything else takes its bytes from where it stands.
  template <typename Advance>
  bool TakePiece(const CompiledPiece& piece, std::string_view commands, double step,
                 Advance& advance) {
    const double reach = Reach_ + static_cast<double>(commands.size()) * std::fabs(Angle_);
    const std::size_t mostSaved = Saved_.size() + static_cast<std::size_t>(piece.MostSavedAbove()) +
                                  static_cast<std::size_t>(piece.OuterRestores());
    if (!ExactSoFar_ || !TurnsExact(Angle_, Grain_, reach) ||
        mostSaved > static_cast<std::size_t>(kMaxSavedStates)) {
      return Take(commands, step, advance);
    }
    Reach_ = reach;
    const std::span<const PieceEvent> events = piece.Events();
    const std::vector<PieceSection>& sections = piece.Sections();
    Advance along = advance;
    State now = Now_;
    for (std::size_t s = 0; s < sections.size(); ++s) {
      const PieceSection& section = sections[s];
      if (!SectionExact(now.D, Angle_, section.TurnBytes)) {
        Now_ = now;
        advance = along;
        return Run<true>(commands.substr(section.FirstByte), step, advance);
      }
      FillDirections(now.D, section, *along.Headings);
      const std::size_t end =
          s + 1 < sections.size() ? sections[s + 1].FirstEvent : events.size();
      for (const PieceEvent event : events.subspan(section.FirstEvent, end - section.FirstEvent)) {
        const int32_t turns = TurnsOf(event);
        switch (KindOf(event)) {
          case PieceEventKind::Forward:
            if (!along.Step(now, DirectionAt(turns), step)) {
              Now_ = now;
              advance = along;
              return false;
            }
            break;
          case PieceEventKind::Save: {
            State saved = now;
            saved.D = HeadingAt(turns);
            Saved_.push_back(saved);
            break;
          }
          case PieceEventKind::Restore:
            now = Saved_.back();
            Saved_.pop_back();
            break;
          case PieceEventKind::OuterRestore:
            // The heading a restore with nothing saved leaves, or the saved
            // one, is the next section's base.
            now.D = HeadingAt(turns);
            if (!Saved_.empty()) {
              now = Saved_.back();
              Saved_.pop_back();
            }
            break;
        }
      }
    }
    now.D = HeadingAt(piece.End().Turns);
    Now_ = now;
    advance = along;
    return true;
  }

  const State& Now() const { return Now_; }

 private:
  // The headings and directions of a section's net turn counts, from its
  // base heading; the directions are copied, as the table may drop them.
  void FillDirections(double base, const PieceSection& section, HeadingTable& headings) {
    const auto size = static_cast<std::size_t>(section.MostTurns - section.LeastTurns) + 1;
    Headings_.resize(std::max(Headings_.size(), size));
    Directions_.resize(std::max(Directions_.size(), size));
    Least_ = section.LeastTurns;
    for (std::size_t i = 0; i < size; ++i) {
      Headings_[i] = base - static_cast<double>(Least_ + static_cast<int32_t>(i)) * Angle_;
      Directions_[i] = headings.Of(Headings_[i]);
    }
  }
  double HeadingAt(int32_t turns) const { return Headings_[static_cast<std::size_t>(turns - Least_)]; }
  const Direction& DirectionAt(int32_t turns) const {
    return Directions_[static_cast<std::size_t>(turns - Least_)];
  }

  template <bool kExactTurns, typename Advance>
  bool Run(std::string_view commands, double step, Advance& advance) {
    PassMoves<kExactTurns, State, Advance> moves(Now_, Saved_, advance);
    DecodeCommands(commands, step, Angle_, -Angle_, moves);
    Now_ = moves.Now();
    advance = moves.Advanced();
    return !moves.Stopped();
  }

  State Now_;
  double Angle_;
  std::vector<State> Saved_;
  double Reach_ = 0;
  int Grain_ = kZeroGrain;
  bool ExactSoFar_ = true;
  // A compiled section's headings and directions, by net right turns from
  // Least_.
  std::vector<double> Headings_;
  std::vector<Direction> Directions_;
  int32_t Least_ = 0;
};

// The first pass: headings do not depend on the step, so it follows them
// exactly and sums the unit moves, whose extremes times the step bound the
// positions of any step.
struct Extent {
  Extended MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
  bool Fails = false;  // an error whatever the step: a heading overflows, the stack fills
};

class ExtentWalk {
 public:
  ExtentWalk(double heading, double angle) : Turtle_(Unit{0, 0, heading}, angle) {}

  bool Take(std::string_view commands) {
    // The unit moves, whatever the step passed for them.
    const bool goOn = Turtle_.Take(commands, 1, Advance_);
    Fails_ = !goOn;
    return goOn;
  }
  bool TakePiece(const CompiledPiece& piece, std::string_view commands) {
    const bool goOn = Turtle_.TakePiece(piece, commands, 1, Advance_);
    Fails_ = !goOn;
    return goOn;
  }

  Extent Result() const {
    Extent extent = Advance_.Extremes;
    extent.Fails = Fails_;
    return extent;
  }

 private:
  struct Unit {
    Extended X = 0, Y = 0;
    double D = 0;
  };
  struct UnitAdvance {
    HeadingTable* Headings;
    Extent Extremes;

    bool Forward(Unit& now, double step) { return Step(now, Headings->Of(now.D), step); }
    bool Step(Unit& now, const Direction& direction, double) {
      now.X += direction.Cos;
      now.Y += direction.Sin;
      Extremes.MinX = std::min(Extremes.MinX, now.X);
      Extremes.MaxX = std::max(Extremes.MaxX, now.X);
      Extremes.MinY = std::min(Extremes.MinY, now.Y);
      Extremes.MaxY = std::max(Extremes.MaxY, now.Y);
      return true;
    }
  };

  PassTurtle<Unit> Turtle_;
  HeadingTable Headings_;
  UnitAdvance Advance_{&Headings_, {}};
  bool Fails_ = false;
};

// A run's positions with one step, computed as the turtle computes them.
class ExactWalk {
 public:
  ExactWalk(const TTurtleState& start, double angle, double step, const AreaBounds& bounds)
      : Turtle_(start, angle), Step_(step), Advance_{&Headings_, bounds} {}

  // False at the first position off the area or error.
  bool Take(std::string_view commands) { return Turtle_.Take(commands, Step_, Advance_); }
  bool TakePiece(const CompiledPiece& piece, std::string_view commands) {
    return Turtle_.TakePiece(piece, commands, Step_, Advance_);
  }

 private:
  struct ExactAdvance {
    HeadingTable* Headings;
    AreaBounds Bounds;

    bool Forward(TTurtleState& now, double step) { return Step(now, Headings->Of(now.D), step); }
    bool Step(TTurtleState& now, const Direction& direction, double step) {
      return TryStoreDouble(now.X + direction.Cos * step, now.X) &&
             TryStoreDouble(now.Y + direction.Sin * step, now.Y) && Bounds.Holds(now.X, now.Y);
    }
  };

  PassTurtle<TTurtleState> Turtle_;
  double Step_;
  HeadingTable Headings_;
  ExactAdvance Advance_;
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


// The largest step with which some whole x0 puts x0 + step * low and
// x0 + step * high within [from, to], for the measure's extremes `low` <= 0
// <= `high` on one axis; infinite when the drawing keeps still on the axis,
// 0 when no whole x0 lies within at all. At a given x0 the step may reach
// (x0 - from) / -low and (to - x0) / high; the first grows with x0 and the
// second falls, so the best x0 is a whole number beside the one where they
// meet, (from * high - to * low) / (high - low).
Extended AxisLimit(Extended from, Extended to, Extended low, Extended high) {
  const Extended first = std::ceil(from);
  const Extended last = std::floor(to);
  if (first > last) return 0;
  if (low == 0 && high == 0) return INFINITY;
  const Extended meet = (from * high - to * low) / (high - low);
  Extended best = 0;
  for (const Extended near : {std::floor(meet), std::ceil(meet)}) {
    const Extended x0 = std::clamp(near, first, last);
    Extended limit = INFINITY;
    if (low < 0) limit = std::min(limit, (x0 - from) / -low);
    if (high > 0) limit = std::min(limit, (to - x0) / high);
    best = std::max(best, limit);
  }
  return best;
}

// The whole x0 that centres x0 + step * low to x0 + step * high in
// [from, to]: the one nearest to the centre, kept where the drawing fits
// when any whole x0 does. Zero is +0, which the panels show as "0".
double AxisStart(Extended from, Extended to, Extended low, Extended high, double step) {
  Extended x0 = std::nearbyint((from + to) / 2 - step * (low + high) / 2);
  const Extended first = std::ceil(from - step * low);
  const Extended last = std::floor(to - step * high);
  if (first <= last) x0 = std::clamp(x0, first, last);
  return static_cast<double>(x0) + 0.0;
}

// Where each step checked starts, and the largest step the measure allows
// from there.
class Placement {
 public:
  Placement(FitPlace place, const TTurtleState& turtle, const AreaBounds& bounds,
            const Extent& extent)
      : Place_(place), Turtle_(turtle), Bounds_(bounds), Extent_(extent) {}

  // The largest step with which the measured positions stay on the area:
  // infinite when nothing moves, 0 or less when no step does. Positions
  // computed with a step differ from the measure's times the step only by
  // roundings, which the exact passes settle.
  Extended Limit() const {
    if (Place_ == FitPlace::Centred) {
      return std::min(
          AxisLimit(Bounds_.LowX(), Bounds_.HighX(), Extent_.MinX, Extent_.MaxX),
          AxisLimit(Bounds_.LowY(), Bounds_.HighY(), Extent_.MinY, Extent_.MaxY));
    }
    Extended limit = INFINITY;
    const auto bound = [&limit](Extended room, Extended unit) {
      if (unit > 0) limit = std::min(limit, room / unit);
    };
    bound(Bounds_.HighX() - Turtle_.X, Extent_.MaxX);
    bound(Turtle_.X - Bounds_.LowX(), -Extent_.MinX);
    bound(Bounds_.HighY() - Turtle_.Y, Extent_.MaxY);
    bound(Turtle_.Y - Bounds_.LowY(), -Extent_.MinY);
    return limit;
  }

  // The turtle that a step's pass starts from.
  TTurtleState StartFor(double step) const {
    TTurtleState start = Turtle_;
    if (Place_ == FitPlace::Centred) {
      start.X = AxisStart(Bounds_.LowX(), Bounds_.HighX(), Extent_.MinX, Extent_.MaxX, step);
      start.Y = AxisStart(Bounds_.LowY(), Bounds_.HighY(), Extent_.MinY, Extent_.MaxY, step);
    }
    return start;
  }

 private:
  FitPlace Place_;
  TTurtleState Turtle_;
  const AreaBounds& Bounds_;
  const Extent& Extent_;
};

}  // namespace

bool StepFits(const TTurtleState& start, double angle, double step, CommandSource& commands,
              const FitArea& area) {
  const AreaBounds bounds(area);
  if (!bounds.Holds(start.X, start.Y)) return false;
  ExactWalk walk(start, angle, step, bounds);
  PassPieces pieces;
  return Pass(commands, nullptr, walk, pieces) == PassEnd::Walked;
}

bool StepFits(const TTurtleState& start, double angle, double step,
              const LSystemExpansion& expansion) {
  ExpansionSource commands(expansion);
  return StepFits(start, angle, step, commands, FitArea{});
}

StepFit FitStep(const TTurtleState& start, double angle, const LSystemExpansion& expansion,
                RunControl* control) {
  ExpansionSource commands(expansion);
  return FitStep(start, angle, commands, FitPlace::FromTurtle, FitArea{}, control);
}

StepFit FitStep(const TTurtleState& turtle, double angle, CommandSource& commands, FitPlace place,
                const FitArea& area, RunControl* control) {
  StepFit fit;
  const AreaBounds bounds(area);
  if (place == FitPlace::FromTurtle && !bounds.Holds(turtle.X, turtle.Y)) return fit;
  Progress progress(control, commands.Restart(), 3);
  // Ends the fit with `outcome` and nothing found.
  const auto end = [&fit](StepFitOutcome outcome) {
    fit = StepFit{outcome, "", 0, fit.Passes, std::nullopt};
    return fit;
  };
  // Ends a pass that did not walk to its end by a take of its own.
  const auto interrupted = [](PassEnd pass) -> std::optional<StepFitOutcome> {
    if (pass == PassEnd::Cancelled) return StepFitOutcome::Cancelled;
    if (pass == PassEnd::SourceFailed) return StepFitOutcome::SourceFailed;
    return std::nullopt;
  };

  PassPieces pieces;
  ExtentWalk measure(turtle.D, angle);
  progress.StartPass(++fit.Passes);
  const PassEnd measured = Pass(commands, &progress, measure, pieces);
  if (const std::optional<StepFitOutcome> outcome = interrupted(measured)) return end(*outcome);
  const Extent extent = measure.Result();
  if (extent.Fails) return fit;

  const Placement placement(place, turtle, bounds, extent);
  Extended limit = placement.Limit();
  if (!(limit >= kSmallestStep)) {
    // Even the smallest move to one side leaves the area.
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
  // only when it lies so near the limit that rounding could decide, and the
  // one below first when the estimate fails, as a tie at the area's edge
  // may make it.
  std::optional<int64_t> fits;   // the largest index known to fit
  std::optional<int64_t> fails;  // the smallest index known to fail
  std::optional<StepFitOutcome> stopped;
  const auto check = [&](int64_t index) {
    progress.StartPass(++fit.Passes);
    const double step = GridStep{index}.Value();
    ExactWalk walk(placement.StartFor(step), angle, step, bounds);
    const PassEnd pass = Pass(commands, &progress, walk, pieces);
    stopped = interrupted(pass);
    if (stopped) return false;
    (pass == PassEnd::Walked ? fits : fails) = index;
    return true;
  };
  const GridStep estimate = GridStep::AtOrBelow(limit);
  if (!check(estimate.Index)) return end(*stopped);
  if (fits) {
    // Up while the next step is still within a rounding of the limit.
    while (!fails && GridStep{*fits + 1}.Value() <= limit * (1 + 1e-9L)) {
      if (!check(*fits + 1)) return end(*stopped);
    }
  } else {
    // Down one step, then a decade at a time to one that fits, then halving
    // the gap.
    if (!check(estimate.Index - 1)) return end(*stopped);
    for (int decade = 1; !fits && decade <= kDecadesDown; ++decade) {
      if (!check(estimate.Index - 900 * decade)) return end(*stopped);
    }
    if (!fits) return fit;
    while (*fails - *fits > 1) {
      if (!check(*fits + (*fails - *fits) / 2)) return end(*stopped);
    }
  }
  const GridStep answer{*fits};
  fit.Outcome = StepFitOutcome::Found;
  fit.StepText = answer.Text();
  fit.Step = answer.Value();
  if (place == FitPlace::Centred) {
    const TTurtleState start = placement.StartFor(fit.Step);
    fit.Start = FitStart{start.X, start.Y};
  }
  progress.Finish();
  return fit;
}

}  // namespace cherepakha
