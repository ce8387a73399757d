// Benchmarks of the turtle engine on L-system drawings and on far moves.
//
// Each drawing is timed through the engine (Turtle::Reset, then RunCommands
// over the whole string) and, in the same run, through a baseline
// (Baseline.h), the least an exact interpreter has to do for the same
// picture, sine and cosine remembered per heading as the engine does and
// every store checked for overflow. An "Unchecked" baseline skips those
// checks, so that the summary also shows how far the engine lies from a
// floor no exact interpreter can reach. A further run of each drawing
// ("Watched") reports progress and checks for a cancel, as the window's
// background clicks do, to show that this costs nothing measurable, and
// another ("Streamed") runs the L-system itself, walked a piece at a time and
// never built (RunLSystem), against the run of the built string. The summary
// printed after the table gives commands per second and the engine's time as
// a multiple of the others'.
//
//   EngineBench                          the full workloads, timed
//   EngineBench --smoke                  small workloads, one iteration each,
//                                        only to prove that the checks pass
//   EngineBench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//                                        steadier times on a busy machine
//
// The "Paired" benchmarks run the engine, both baselines and the watched run
// one after another in each iteration and report the medians of their
// ratios; the targets are judged on those. Both baselines are frozen as
// today's (Baseline.h), so the summary names them "today's exact" and
// "today's floor".
//
// The "PairedStreamed" benchmarks run, in each iteration, the expansion
// streamed byte by byte through the interpreter (the byte run, kept by
// running the walk through a source RunSource does not recognise), the
// streamed run with compiled blocks (RunLSystem), the least
// work over the same segments (each move's heading known beforehand: the
// additions, the stores, the roundings and the pixel store alone) and the
// compiled run watched, and report the medians of compiled / bytes,
// compiled / least work and watched / plain, with nanoseconds per segment.
//
// Every benchmark checks its result after the timed loop against figures
// computed by an independent run, and fails with SkipWithError when they
// differ; the program then exits with status 1.

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Baseline.h"
#include "CommandRun.h"
#include "CompiledPiece.h"
#include "Drawings.h"
#include "Extended.h"
#include "LSystem.h"
#include "LSystemRun.h"
#include "PositionPixel.h"
#include "SourceRun.h"
#include "RunControl.h"
#include "StatusLine.h"
#include "Surface.h"
#include "Turtle.h"

namespace cherepakha {
namespace {

// The designed window covers the whole surface, so a reset leaves the top
// row and the left column black.
constexpr ClientSize kClient = kDesignedClient;

bool Smoke = false;

// ---------------------------------------------------------------------------
// What a run leaves behind.

struct Figures {
  double X = 0;
  double Y = 0;
  double D = 0;
  PanelTexts Panels;
  int64_t BlackPixels = 0;
  uint64_t PixelHash = 0;  // FNV-1a over the pixels, black or not, row by row
};

// The engine's pixels are bytes and the frozen runs' are words, so what is
// measured is which pixels are black.
template <typename P>
void MeasurePixels(const P* pixels, P black, Figures& figures) {
  uint64_t hash = 0xcbf29ce484222325u;
  int64_t blackPixels = 0;
  for (int64_t i = 0; i < kSurfacePixels; ++i) {
    const bool isBlack = pixels[i] == black;
    blackPixels += isBlack;
    hash = (hash ^ uint64_t{isBlack}) * 0x100000001b3u;
  }
  figures.BlackPixels = blackPixels;
  figures.PixelHash = hash;
}

Figures EngineFigures(const Turtle& turtle) {
  Figures figures;
  figures.X = turtle.State().X;
  figures.Y = turtle.State().Y;
  figures.D = turtle.State().D;
  figures.Panels = turtle.Status().Panels();
  MeasurePixels(turtle.Canvas().Bits(), kBlack, figures);
  return figures;
}

// The figures of a run whose last command refreshed the status line, so the
// panels show the final position with the activity panel empty.
Figures RefreshedFigures(double x, double y, double d, const BaselinePixel* pixels) {
  Figures figures;
  figures.X = x;
  figures.Y = y;
  figures.D = d;
  StatusLine shown;
  shown.Refresh(TTurtleState{x, y, d, true});
  figures.Panels = shown.Panels();
  MeasurePixels(pixels, kBaselineBlack, figures);
  return figures;
}

std::string Show(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// What differs between two runs, or an empty string. Coordinates are
// compared bit for bit.
std::string Differences(const Figures& got, const Figures& expected) {
  std::string out;
  auto coordinate = [&](const char* name, double a, double b) {
    if (std::bit_cast<uint64_t>(a) != std::bit_cast<uint64_t>(b)) {
      out += std::string(name) + " " + Show(a) + " expected " + Show(b) + "; ";
    }
  };
  coordinate("X", got.X, expected.X);
  coordinate("Y", got.Y, expected.Y);
  coordinate("D", got.D, expected.D);
  for (int i = 0; i < kPanelCount; ++i) {
    if (got.Panels[i] != expected.Panels[i]) {
      out += "panel " + std::to_string(i) + " \"" + got.Panels[i] + "\" expected \"" +
             expected.Panels[i] + "\"; ";
    }
  }
  if (got.BlackPixels != expected.BlackPixels) {
    out += "black pixels " + std::to_string(got.BlackPixels) + " expected " +
           std::to_string(expected.BlackPixels) + "; ";
  } else if (got.PixelHash != expected.PixelHash) {
    out += "same number of black pixels in other places; ";
  }
  return out;
}

// ---------------------------------------------------------------------------
// Workloads.

// A drawing expanded and run once by the engine and once by the baseline,
// outside any timed loop.
struct Drawing {
  std::string Commands;
  Figures Engine;
  Figures Baseline;
  std::string Problem;  // why the drawing cannot be benchmarked, if it cannot
};

const Drawing& Prepare(const DrawingRecipe& recipe) {
  static std::map<std::string, std::unique_ptr<Drawing>> cache;
  std::unique_ptr<Drawing>& slot = cache[recipe.Name];
  if (slot) return *slot;
  slot = std::make_unique<Drawing>();
  Drawing& drawing = *slot;
  drawing.Commands = Expand(recipe.System, Smoke ? recipe.SmokeRounds : recipe.Rounds);

  const std::size_t last = drawing.Commands.find_last_of("F+-[]");
  if (last == std::string::npos || drawing.Commands[last] == '[' || drawing.Commands[last] == ']') {
    drawing.Problem = "the check needs the string to end in a move or a turn";
    return drawing;
  }

  auto turtle = std::make_unique<Turtle>();
  turtle->Reset(kClient);
  try {
    RunCommands(*turtle, drawing.Commands, recipe.Step, recipe.Angle);
  } catch (const ReportedError& error) {
    drawing.Problem = std::string("the engine failed: ") + error.what();
    return drawing;
  }
  drawing.Engine = EngineFigures(*turtle);

  std::vector<BaselinePixel> pixels(kSurfacePixels);
  ResetPixels(pixels.data());
  const BaselineResult result =
      RunBaseline(drawing.Commands, recipe.Step, recipe.Angle, pixels.data());
  if (result.Stop != nullptr) {
    drawing.Problem = std::string("the baseline stopped: ") + result.Stop;
    return drawing;
  }
  drawing.Baseline = RefreshedFigures(result.X, result.Y, result.D, pixels.data());
  return drawing;
}

// Fails the benchmark when `figures` differ from `expected` (what `source`
// left); otherwise reports the drawing's commands and black pixels.
void ReportDrawing(benchmark::State& state, const Drawing& drawing, const Figures& figures,
                   const Figures& expected, const std::string& source) {
  const std::string wrong = Differences(figures, expected);
  if (!wrong.empty()) {
    state.SkipWithError(("differs from " + source + ": " + wrong).c_str());
    return;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(drawing.Commands.size()));
  state.counters["commands"] = static_cast<double>(drawing.Commands.size());
  state.counters["black"] = static_cast<double>(figures.BlackPixels);
}

// With `watched`, the run reports its progress to a RunControl and checks for
// a cancel as the window's background clicks do.
void EngineDrawing(benchmark::State& state, const DrawingRecipe* recipe, bool watched) {
  const Drawing& drawing = Prepare(*recipe);
  if (!drawing.Problem.empty()) {
    state.SkipWithError(drawing.Problem.c_str());
    return;
  }
  auto turtle = std::make_unique<Turtle>();
  for (auto _ : state) {
    turtle->Reset(kClient);
    RunControl control;
    RunCommands(*turtle, drawing.Commands, recipe->Step, recipe->Angle,
                watched ? &control : nullptr);
    benchmark::ClobberMemory();
  }
  ReportDrawing(state, drawing, EngineFigures(*turtle), drawing.Baseline, "the baseline");
}

// The drawing's expansion walked as it runs, never held.
void StreamedDrawing(benchmark::State& state, const DrawingRecipe* recipe) {
  const Drawing& drawing = Prepare(*recipe);
  if (!drawing.Problem.empty()) {
    state.SkipWithError(drawing.Problem.c_str());
    return;
  }
  const LSystemExpansion expansion{recipe->System, Smoke ? recipe->SmokeRounds : recipe->Rounds};
  auto turtle = std::make_unique<Turtle>();
  for (auto _ : state) {
    turtle->Reset(kClient);
    RunLSystem(*turtle, expansion, recipe->Step, recipe->Angle);
    benchmark::ClobberMemory();
  }
  ReportDrawing(state, drawing, EngineFigures(*turtle), drawing.Engine, "the built string's run");
}

using BaselineRun = BaselineResult (*)(std::string_view, double, double, BaselinePixel*);

void BaselineDrawing(benchmark::State& state, const DrawingRecipe* recipe, BaselineRun run) {
  const Drawing& drawing = Prepare(*recipe);
  if (!drawing.Problem.empty()) {
    state.SkipWithError(drawing.Problem.c_str());
    return;
  }
  std::vector<BaselinePixel> pixels(kSurfacePixels);
  BaselineResult result;
  for (auto _ : state) {
    ResetPixels(pixels.data());
    result = run(drawing.Commands, recipe->Step, recipe->Angle, pixels.data());
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
  const Figures figures = RefreshedFigures(result.X, result.Y, result.D, pixels.data());
  const std::string wrong = Differences(figures, drawing.Engine);
  if (!wrong.empty()) {
    state.SkipWithError(("differs from the engine: " + wrong).c_str());
    return;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(drawing.Commands.size()));
  state.counters["commands"] = static_cast<double>(drawing.Commands.size());
  state.counters["black"] = static_cast<double>(figures.BlackPixels);
}

// Seconds of processor time that this thread has used.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The engine, the two baselines and the watched run one after another in
// every iteration, each timed in processor time, and the medians of their
// ratios iteration by iteration as counters. On a machine shared with other
// work the load changes from one second to the next; runs side by side see
// much the same load, so these ratios hold steadier than ratios of times
// taken in separate benchmarks.
void PairedDrawing(benchmark::State& state, const DrawingRecipe* recipe) {
  const Drawing& drawing = Prepare(*recipe);
  if (!drawing.Problem.empty()) {
    state.SkipWithError(drawing.Problem.c_str());
    return;
  }
  auto plain = std::make_unique<Turtle>();
  auto watched = std::make_unique<Turtle>();
  std::vector<BaselinePixel> exactPixels(kSurfacePixels);
  std::vector<BaselinePixel> uncheckedPixels(kSurfacePixels);
  BaselineResult exact;
  BaselineResult unchecked;
  std::vector<double> toBaseline, toUnchecked, watchedToPlain;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    plain->Reset(kClient);
    RunCommands(*plain, drawing.Commands, recipe->Step, recipe->Angle);
    benchmark::ClobberMemory();
    const double engineEnd = ThreadSeconds();
    ResetPixels(exactPixels.data());
    exact = RunBaseline(drawing.Commands, recipe->Step, recipe->Angle, exactPixels.data());
    benchmark::DoNotOptimize(exact);
    benchmark::ClobberMemory();
    const double exactEnd = ThreadSeconds();
    ResetPixels(uncheckedPixels.data());
    unchecked =
        RunUncheckedBaseline(drawing.Commands, recipe->Step, recipe->Angle, uncheckedPixels.data());
    benchmark::DoNotOptimize(unchecked);
    benchmark::ClobberMemory();
    const double uncheckedEnd = ThreadSeconds();
    watched->Reset(kClient);
    RunControl control;
    RunCommands(*watched, drawing.Commands, recipe->Step, recipe->Angle, &control);
    benchmark::ClobberMemory();
    const double watchedEnd = ThreadSeconds();
    const double engine = engineEnd - start;
    toBaseline.push_back(engine / (exactEnd - engineEnd));
    toUnchecked.push_back(engine / (uncheckedEnd - exactEnd));
    watchedToPlain.push_back((watchedEnd - uncheckedEnd) / engine);
  }
  std::string wrong =
      Differences(EngineFigures(*plain), drawing.Baseline) +
      Differences(EngineFigures(*watched), drawing.Baseline) +
      Differences(RefreshedFigures(exact.X, exact.Y, exact.D, exactPixels.data()), drawing.Engine) +
      Differences(RefreshedFigures(unchecked.X, unchecked.Y, unchecked.D, uncheckedPixels.data()),
                  drawing.Engine);
  if (!wrong.empty()) {
    state.SkipWithError(("the paired runs differ: " + wrong).c_str());
    return;
  }
  state.counters["engine/baseline"] = Median(toBaseline);
  state.counters["engine/unchecked"] = Median(toUnchecked);
  state.counters["watched/engine"] = Median(watchedToPlain);
}

// ---------------------------------------------------------------------------
// The streamed run with compiled pieces beside the byte run and the
// least work.

// The expansion as a source that RunSource cannot recognise as one, so that
// it runs the walk's pieces byte by byte: the streamed run as it was before
// the walk's blocks were played compiled. It shares the interpreter's
// arithmetic as it stands, so it is not today's renderer, which is timed
// end to end beside this one (docs/speed.md).
class ByteExpansion final : public CommandSource {
 public:
  explicit ByteExpansion(const LSystemExpansion& expansion) : Inner_(expansion) {}
  uint64_t Restart() override { return Inner_.Restart(); }
  std::size_t Next(std::span<char> buffer) override { return Inner_.Next(buffer); }

 private:
  ExpansionSource Inner_;
};

// A drawing's moves with their headings known beforehand: each forward
// move's step along X and Y, and the saves and restores between them.
struct LeastWorkPlan {
  std::vector<int32_t> Events;  // PieceEvent: a move's heading or a mark
  std::vector<Extended> StepX;
  std::vector<Extended> StepY;
  int32_t Least = 0;
};

// The plan of a drawing run from a reset turtle, whose turns are exact.
LeastWorkPlan PlanLeastWork(const std::string& commands, double step, double angle) {
  CompiledPiece piece;
  piece.Compile(commands);
  LeastWorkPlan plan;
  plan.Events.assign(piece.Events().begin(), piece.Events().end());
  const PieceSection& section = piece.Sections().front();
  plan.Least = section.LeastTurns;
  for (int32_t turns = section.LeastTurns; turns <= section.MostTurns; ++turns) {
    const Extended r = Radians(0 - turns * angle);
    plan.StepX.push_back(Cos(r) * step);
    plan.StepY.push_back(Sin(r) * step);
  }
  return plan;
}

// coordinate + step in extended precision, stored as a double, the
// coordinate kept in memory: the least a move's addition costs.
inline void AddInMemory(double& coordinate, const Extended& step) {
#if CHEREPAKHA_X87
  asm("fldt %1\n\tfaddl %0\n\tfstpl %0" : "+m"(coordinate) : "m"(step) : "st");
#else
  coordinate = static_cast<double>(coordinate + step);
#endif
}

// The least work: per move the two additions and stores, the roundings to
// the pixel grid and the short line's pixel store; per save and restore
// the position's copy. No status line, no activity, no decisions but the
// marks'. Returns where it ends.
PixelPoint RunLeastWork(const LeastWorkPlan& plan, Surface& surface) {
  struct Saved {
    double X, Y;
    PixelPoint At;
  };
  std::vector<Saved> saved;
  saved.reserve(kMaxSavedStates);
  const Extended* stepX = plan.StepX.data() - plan.Least;
  const Extended* stepY = plan.StepY.data() - plan.Least;
  double x = 0;
  double y = 0;
  PixelPoint at{kOriginPixel, kOriginPixel};
  for (const int32_t event : plan.Events) {
    const PieceEventKind kind = KindOf(event);
    if (kind == PieceEventKind::Forward) [[likely]] {
      AddInMemory(x, stepX[TurnsOf(event)]);
      AddInMemory(y, stepY[TurnsOf(event)]);
      const PixelPoint to = PixelInRange(x, y);
      surface.DrawLine(at, to);
      at = to;
    } else if (kind == PieceEventKind::Save) {
      saved.push_back({x, y, at});
    } else if (!saved.empty()) {
      x = saved.back().X;
      y = saved.back().Y;
      at = saved.back().At;
      saved.pop_back();
    }
  }
  return at;
}

// The byte run, the streamed run with compiled blocks, the least
// work and the compiled run watched, one after another in each iteration;
// the medians of the ratios iteration by iteration, and the compiled run's
// and the least work's nanoseconds per segment.
void PairedStreamed(benchmark::State& state, const DrawingRecipe* recipe) {
  const Drawing& drawing = Prepare(*recipe);
  if (!drawing.Problem.empty()) {
    state.SkipWithError(drawing.Problem.c_str());
    return;
  }
  const LSystemExpansion expansion{recipe->System, Smoke ? recipe->SmokeRounds : recipe->Rounds};
  const LeastWorkPlan plan = PlanLeastWork(drawing.Commands, recipe->Step, recipe->Angle);
  const double segments = static_cast<double>(
      std::count(drawing.Commands.begin(), drawing.Commands.end(), 'F'));
  auto bytes = std::make_unique<Turtle>();
  auto compiled = std::make_unique<Turtle>();
  auto watched = std::make_unique<Turtle>();
  auto least = std::make_unique<Surface>();
  PixelPoint leastEnd;
  std::vector<double> toBytes, toLeast, compiledNs, leastNs, watchedToPlain;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    bytes->Reset(kClient);
    ByteExpansion source(expansion);
    RunSource(*bytes, source, recipe->Step, recipe->Angle);
    benchmark::ClobberMemory();
    const double bytesEnd = ThreadSeconds();
    compiled->Reset(kClient);
    RunLSystem(*compiled, expansion, recipe->Step, recipe->Angle);
    benchmark::ClobberMemory();
    const double compiledEnd = ThreadSeconds();
    least->SetBrushColor(kWhite);
    least->Rectangle(0, 0, kClient.Width, kClient.Height);
    leastEnd = RunLeastWork(plan, *least);
    benchmark::DoNotOptimize(leastEnd);
    benchmark::ClobberMemory();
    const double leastEnd_ = ThreadSeconds();
    watched->Reset(kClient);
    RunControl control;
    RunLSystem(*watched, expansion, recipe->Step, recipe->Angle, &control);
    benchmark::ClobberMemory();
    const double watchedEnd = ThreadSeconds();
    const double compiledTime = compiledEnd - bytesEnd;
    watchedToPlain.push_back((watchedEnd - leastEnd_) / compiledTime);
    toBytes.push_back(compiledTime / (bytesEnd - start));
    toLeast.push_back(compiledTime / (leastEnd_ - compiledEnd));
    compiledNs.push_back(compiledTime * 1e9 / segments);
    leastNs.push_back((leastEnd_ - compiledEnd) * 1e9 / segments);
  }
  const std::string wrong = Differences(EngineFigures(*bytes), drawing.Engine) +
                            Differences(EngineFigures(*compiled), drawing.Engine) +
                            Differences(EngineFigures(*watched), drawing.Engine);
  if (!wrong.empty()) {
    state.SkipWithError(("the streamed runs differ: " + wrong).c_str());
    return;
  }
  if (leastEnd != compiled->Canvas().CurrentPoint() ||
      std::memcmp(least->Bits(), compiled->Canvas().Bits(), kSurfacePixels) != 0) {
    state.SkipWithError("the least work drew another picture");
    return;
  }
  state.counters["compiled/bytes"] = Median(toBytes);
  state.counters["compiled/least"] = Median(toLeast);
  state.counters["compiled ns/seg"] = Median(compiledNs);
  state.counters["least ns/seg"] = Median(leastNs);
  state.counters["watched/plain"] = Median(watchedToPlain);
}

// ---------------------------------------------------------------------------
// Far moves: lines whose ends lie up to 10^17 pixels away.

__extension__ typedef __int128 Int128;

// floor(p / q) for q > 0.
Int128 FloorDiv(Int128 p, Int128 q) {
  const Int128 quotient = p / q;
  return quotient * q > p ? quotient - 1 : quotient;
}

// Paints the pixels of the line from a to b (the end left out) that fall on
// the surface, computed column by column (row by row when the line is steep)
// from the line's equation: after k steps along the major axis the minor
// coordinate is the integer nearest to k * dMinor / n, a tie going to the
// smaller one, which is floor((2 k dMinor + n - 1) / (2 n)). Coordinates
// within +-2^61 keep every product below 2^126.
void PaintLineByColumns(BaselinePixel* pixels, PixelPoint a, PixelPoint b) {
  if (std::max(a.X, b.X) < 0 || std::min(a.X, b.X) >= kSurfaceSize || std::max(a.Y, b.Y) < 0 ||
      std::min(a.Y, b.Y) >= kSurfaceSize) {
    return;  // every pixel lies between the ends
  }
  const Int128 dx = Int128(b.X) - a.X;
  const Int128 dy = Int128(b.Y) - a.Y;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const Int128 dMajor = xMajor ? dx : dy;
  const Int128 dMinor = xMajor ? dy : dx;
  const Int128 n = dMajor < 0 ? -dMajor : dMajor;
  const int64_t major0 = xMajor ? a.X : a.Y;
  const int64_t minor0 = xMajor ? a.Y : a.X;
  for (int64_t major = 0; major < kSurfaceSize; ++major) {
    const Int128 k = dMajor < 0 ? Int128(major0) - major : Int128(major) - major0;
    if (k < 0 || k >= n) continue;
    const Int128 minor = minor0 + FloorDiv(2 * k * dMinor + n - 1, 2 * n);
    if (minor < 0 || minor >= kSurfaceSize) continue;
    if (xMajor) {
      pixels[int64_t(minor) * kSurfaceSize + major] = kBaselineBlack;
    } else {
      pixels[major * kSurfaceSize + int64_t(minor)] = kBaselineBlack;
    }
  }
}

constexpr Extended kOrigin = kSurfaceSize / 2;
constexpr double kFarStep = 1e15;
constexpr double kFarTurn = 1;

int FarMoveCount() {
  return Smoke ? 1000 : 100000;
}

// "F+F+...F": the moves with a turn between each two.
std::string FarCommands() {
  std::string commands = "F";
  for (int i = 1; i < FarMoveCount(); ++i) commands += "+F";
  return commands;
}

// The far walk computed with the turtle's arithmetic written out and its
// lines painted by PaintLineByColumns.
Figures FarReference() {
  std::vector<BaselinePixel> pixels(kSurfacePixels);
  ResetPixels(pixels.data());
  double x = 0, y = 0, d = 0;
  PixelPoint at{kSurfaceSize / 2, kSurfaceSize / 2};
  for (int i = 0; i < FarMoveCount(); ++i) {
    if (i > 0) d = static_cast<double>(Extended(d) - kFarTurn);
    const Extended r = Extended(d) * kPi / 180;
    x = static_cast<double>(x + Cos(r) * kFarStep);
    y = static_cast<double>(y + Sin(r) * kFarStep);
    const PixelPoint to{std::llrint(kOrigin + x), std::llrint(kOrigin - y)};
    PaintLineByColumns(pixels.data(), at, to);
    at = to;
  }
  return RefreshedFigures(x, y, d, pixels.data());
}

void EngineFarMoves(benchmark::State& state) {
  static const std::string commands = FarCommands();
  static const Figures expected = FarReference();
  auto turtle = std::make_unique<Turtle>();
  for (auto _ : state) {
    turtle->Reset(kClient);
    RunCommands(*turtle, commands, kFarStep, kFarTurn);
    benchmark::ClobberMemory();
  }
  const Figures figures = EngineFigures(*turtle);
  const std::string wrong = Differences(figures, expected);
  if (!wrong.empty()) {
    state.SkipWithError(("differs from the reference: " + wrong).c_str());
    return;
  }
  state.SetItemsProcessed(state.iterations() * FarMoveCount());
  state.counters["moves"] = FarMoveCount();
  state.counters["black"] = static_cast<double>(figures.BlackPixels);
}

// One line from the centre to (4 * 10^15, 3): 200 pixels on the surface, the
// rest clipped away.
void EngineFarLine(benchmark::State& state) {
  constexpr PixelPoint kFrom{200, 200};
  constexpr PixelPoint kTo{4'000'000'000'000'000, 3};
  auto surface = std::make_unique<Surface>();
  for (auto _ : state) {
    surface->MoveTo(kFrom);
    surface->LineTo(kTo);
    benchmark::ClobberMemory();
  }
  std::vector<BaselinePixel> pixels(kSurfacePixels, kBaselineWhite);
  PaintLineByColumns(pixels.data(), kFrom, kTo);
  Figures got, expected;
  MeasurePixels(surface->Bits(), kBlack, got);
  MeasurePixels(pixels.data(), kBaselineBlack, expected);
  if (got.BlackPixels != expected.BlackPixels || got.PixelHash != expected.PixelHash) {
    state.SkipWithError(("differs from the reference: " + std::to_string(got.BlackPixels) +
                         " black pixels, expected " + std::to_string(expected.BlackPixels))
                            .c_str());
    return;
  }
  state.SetItemsProcessed(state.iterations());
}

// ---------------------------------------------------------------------------
// Reporting.

// The console table, and the figures the summary needs: for each benchmark
// the fastest CPU time per iteration over its repetitions, or their median
// when only aggregates are reported.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) {
        ++Failures;
        continue;
      }
      const auto paired = run.counters.find("engine/baseline");
      if (paired != run.counters.end() && run.run_type == Run::RT_Iteration) {
        Ratios[run.run_name.function_name] = {paired->second.value,
                                              run.counters.at("engine/unchecked").value,
                                              run.counters.at("watched/engine").value};
      }
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type != Run::RT_Iteration && !median) continue;
      const double seconds =
          run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      Timing& timing = Timings[run.run_name.function_name];
      double& slot = median ? timing.Median : timing.Fastest;
      if (slot == 0 || seconds < slot) slot = seconds;
      const auto items = run.counters.find("commands");
      if (items != run.counters.end()) timing.Commands = items->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  struct Timing {
    double Fastest = 0;  // over the repetitions reported one by one
    double Median = 0;   // when only the aggregates are reported
    double Commands = 0;
    double Seconds() const { return Fastest > 0 ? Fastest : Median; }
  };
  std::map<std::string, Timing> Timings;
  // The paired runs' medians: engine/baseline, engine/unchecked, watched/engine.
  struct PairedRatios {
    double ToBaseline = 0;
    double ToUnchecked = 0;
    double WatchedToPlain = 0;
  };
  std::map<std::string, PairedRatios> Ratios;
  int Failures = 0;
};

// How far above the baseline's time the engine's may lie. On Drift every move
// needs a new sine and cosine, which both sides pay for in full, so the
// engine's own overheads weigh less there; it is the table's worst case.
double TargetRatio(std::string_view drawing) {
  return drawing == "Drift" ? 1.3 : 1.1;
}

// The watched run's time may lie this far above the plain run's.
constexpr double kWatchedTarget = 1.02;

// How far above today's floor the engine's time may lie: exact at the price
// of unchecked everywhere, and a fifth below it on the dragon and Koch and a
// tenth on the plant, whose strings are mostly dispatch and turns. Drift pays
// FSIN and FCOS at every move, as the floor does.
double FloorTarget(std::string_view drawing) {
  if (drawing == "Dragon" || drawing == "Koch") return 0.8;
  if (drawing == "Plant") return 0.9;
  return 1.02;
}

// The engine's time beside the baseline's, drawing by drawing.
void PrintSummary(const SummaryReporter& reporter) {
  constexpr double kStreamedTarget = 1.15;
  bool header = false;
  for (const DrawingRecipe& recipe : kDrawings) {
    const auto engine = reporter.Timings.find(std::string("Engine/") + recipe.Name);
    const auto baseline = reporter.Timings.find(std::string("Baseline/") + recipe.Name);
    if (engine == reporter.Timings.end() || baseline == reporter.Timings.end()) continue;
    if (!header) {
      std::printf("\n%-8s %10s %14s %16s %15s %16s %15s %16s\n", "drawing", "commands",
                  "engine cmd/s", "baseline cmd/s", "engine/baseline", "engine/unchecked",
                  "watched/engine", "streamed/engine");
      header = true;
    }
    // The time of `name`/drawing as a multiple of the engine's, 0 when not run.
    auto toEngine = [&](const char* name) {
      const auto other = reporter.Timings.find(std::string(name) + "/" + recipe.Name);
      return other == reporter.Timings.end() ? 0.0
                                             : other->second.Seconds() / engine->second.Seconds();
    };
    const double ratio = engine->second.Seconds() / baseline->second.Seconds();
    const double watchedRatio = toEngine("Watched");
    const double toUnchecked = toEngine("Unchecked");
    const double uncheckedRatio = toUnchecked == 0 ? 0 : 1 / toUnchecked;
    const double streamedRatio = toEngine("Streamed");
    std::printf("%-8s %10.0f %14.4g %16.4g %14.3fx %15.3fx %14.3fx %15.3fx%s\n", recipe.Name,
                engine->second.Commands, engine->second.Commands / engine->second.Seconds(),
                baseline->second.Commands / baseline->second.Seconds(), ratio, uncheckedRatio,
                watchedRatio, streamedRatio,
                Smoke || streamedRatio <= kStreamedTarget ? "" : "  streamed over 1.15x");
  }
  // The targets are judged on the paired runs, whose ratios a busy machine
  // disturbs least.
  header = false;
  for (const DrawingRecipe& recipe : kDrawings) {
    const auto paired = reporter.Ratios.find(std::string("Paired/") + recipe.Name);
    if (paired == reporter.Ratios.end()) continue;
    if (!header) {
      std::printf("\npaired runs, medians of the ratios iteration by iteration:\n");
      std::printf("%-8s %21s %21s %15s\n", "drawing", "engine/today's exact",
                  "engine/today's floor", "watched/engine");
      header = true;
    }
    const SummaryReporter::PairedRatios& ratios = paired->second;
    const double target = TargetRatio(recipe.Name);
    char over[80] = "";
    if (!Smoke && ratios.ToBaseline > target) {
      std::snprintf(over, sizeof over, "  engine over its %.1fx target", target);
    } else if (!Smoke && ratios.ToUnchecked > FloorTarget(recipe.Name)) {
      std::snprintf(over, sizeof over, "  engine over %.2fx today's floor",
                    FloorTarget(recipe.Name));
    } else if (!Smoke && ratios.WatchedToPlain > kWatchedTarget) {
      std::snprintf(over, sizeof over, "  watched over its %.2fx target", kWatchedTarget);
    }
    std::printf("%-8s %20.3fx %20.3fx %14.3fx%s\n", recipe.Name, ratios.ToBaseline,
                ratios.ToUnchecked, ratios.WatchedToPlain, over);
  }
  const auto far = reporter.Timings.find("Engine/FarMoves");
  if (far != reporter.Timings.end()) {
    std::printf("%d moves of 1e15 pixels: %.2f ms per run%s\n", FarMoveCount(),
                far->second.Seconds() * 1e3,
                Smoke || far->second.Seconds() < 0.05 ? "" : "  over the 50 ms target");
  }
  const auto line = reporter.Timings.find("Engine/FarLine");
  if (line != reporter.Timings.end()) {
    std::printf("one line from (200,200) to (4e15,3): %.3f us\n", line->second.Seconds() * 1e6);
  }
  if (Smoke) std::printf("(smoke run: small workloads, one iteration, times mean nothing)\n");
}

// Enough pairs for a steady median, few enough to keep Dragon's under ten
// seconds.
constexpr int kPairedIterations = 21;

void RegisterAll() {
  auto limit = [](benchmark::internal::Benchmark* b) {
    if (Smoke) b->Iterations(1);
    return b;
  };
  for (const DrawingRecipe& recipe : kDrawings) {
    const std::string engine = std::string("Engine/") + recipe.Name;
    limit(benchmark::RegisterBenchmark(engine.c_str(), EngineDrawing, &recipe, false))
        ->Unit(benchmark::kMillisecond);
    const std::string watched = std::string("Watched/") + recipe.Name;
    limit(benchmark::RegisterBenchmark(watched.c_str(), EngineDrawing, &recipe, true))
        ->Unit(benchmark::kMillisecond);
    const std::string streamed = std::string("Streamed/") + recipe.Name;
    limit(benchmark::RegisterBenchmark(streamed.c_str(), StreamedDrawing, &recipe))
        ->Unit(benchmark::kMillisecond);
    const std::string baseline = std::string("Baseline/") + recipe.Name;
    limit(benchmark::RegisterBenchmark(baseline.c_str(), BaselineDrawing, &recipe, RunBaseline))
        ->Unit(benchmark::kMillisecond);
    const std::string unchecked = std::string("Unchecked/") + recipe.Name;
    limit(benchmark::RegisterBenchmark(unchecked.c_str(), BaselineDrawing, &recipe,
                                       RunUncheckedBaseline))
        ->Unit(benchmark::kMillisecond);
    const std::string streamedPair = std::string("PairedStreamed/") + recipe.Name;
    benchmark::RegisterBenchmark(streamedPair.c_str(), PairedStreamed, &recipe)
        ->Iterations(Smoke ? 1 : kPairedIterations)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
    const std::string paired = std::string("Paired/") + recipe.Name;
    benchmark::RegisterBenchmark(paired.c_str(), PairedDrawing, &recipe)
        ->Iterations(Smoke ? 1 : kPairedIterations)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
  }
  limit(benchmark::RegisterBenchmark("Engine/FarMoves", EngineFarMoves))
      ->Unit(benchmark::kMillisecond);
  limit(benchmark::RegisterBenchmark("Engine/FarLine", EngineFarLine))
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace
}  // namespace cherepakha

int main(int argc, char** argv) {
  using namespace cherepakha;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--smoke") {
      Smoke = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;

  RegisterAll();
  const int options = benchmark::ConsoleReporter::OO_Tabular |
                      (isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color : 0);
  SummaryReporter reporter(static_cast<benchmark::ConsoleReporter::OutputOptions>(options));
  const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintSummary(reporter);
  if (reporter.Failures > 0) {
    std::fprintf(stderr, "%d benchmark(s) failed their result check\n", reporter.Failures);
    return 1;
  }
  if (ran == 0) {
    std::fprintf(stderr, "no benchmark matched\n");
    return 1;
  }
  return 0;
}
