// The dragon drawn on the 400 x 400 surface alone and on a poster of 16384 x
// 16384 in its place, in one program, so that their ratio holds on a busy
// machine: the poster should cost at most half the run again. Beside them,
// the same run telling a sink that does nothing, and telling the poster as
// a sink, with the surface drawn too (as when an SVG is written as well):
// what telling costs the turtle, apart from what drawing costs the poster.
//
//   SizeBench            the dragon of 24 and of 28 rounds
//   SizeBench --smoke    the dragon of 10 rounds, one iteration each:
//                        proves the checks pass
//
// Both draw the same fitted dragon: the step and start of the fit of 8
// rounds fewer within 1024 x 1024, which the dragon, 16 times as large
// after 8 rounds and turned by a whole turn, fills the poster with.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "BitSurface.h"
#include "LSystem.h"
#include "LSystemRun.h"
#include "PositionPixel.h"
#include "SourceRun.h"
#include "StepFit.h"
#include "Turtle.h"

namespace cherepakha {
namespace {

const LSystem kDragon{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}};
constexpr double kAngle = 90;
constexpr int64_t kPosterSide = 16384;
// The smaller drawing whose fit, scaled, is the poster's.
constexpr uint32_t kRoundsFewer = 8;
constexpr int64_t kScale = 16;

struct Placement {
  double Step = 0;
  FitStart Start;
};

// The step and the start that fill the poster with the dragon of `rounds`.
Placement PosterPlacement(benchmark::State& state, uint32_t rounds) {
  const uint32_t smaller = rounds > kRoundsFewer ? rounds - kRoundsFewer : 0;
  const int64_t side = kPosterSide / kScale;
  const LSystemExpansion dragon{kDragon, smaller};
  ExpansionSource commands(dragon);
  const StepFit fit = FitStep({}, kAngle, commands, FitPlace::Centred,
                              FitArea{side, side, DefaultFitMargin(side, side)});
  if (fit.Outcome != StepFitOutcome::Found || !fit.Start) {
    state.SkipWithError("no step found");
    return {};
  }
  return {fit.Step, {fit.Start->X * kScale, fit.Start->Y * kScale}};
}

// How a run draws the poster, if it draws one.
enum class PosterUse { None, InPlace, Told };

// Runs the dragon of state.range(0) rounds on a fresh start, with `poster`
// drawn as `use` says, else with `other` attached, if any, and checks what it
// drew.
void DrawDragon(benchmark::State& state, BitSurface* poster, PosterUse use,
                DrawingSink* other = nullptr) {
  const auto rounds = static_cast<uint32_t>(state.range(0));
  const Placement place = PosterPlacement(state, rounds);
  const LSystemExpansion dragon{kDragon, rounds};
  ExpansionSource commands(dragon);
  const auto run = [&](Turtle& turtle) {
    turtle.Reset({0, 0});
    turtle.MoveTo(place.Start.X, place.Start.Y);
    return RunSource(turtle, commands, place.Step, kAngle);
  };
  auto turtle = std::make_unique<Turtle>();
  if (use == PosterUse::InPlace) {
    turtle->DrawOnPoster(poster);
  } else {
    turtle->AttachSink(use == PosterUse::Told ? poster : other);
  }
  for (auto _ : state) {
    const RunOutcome outcome = run(*turtle);
    benchmark::DoNotOptimize(outcome);
    benchmark::DoNotOptimize(turtle->State());
  }
  if (poster != nullptr) {
    // Around its origin the poster shows what the surface shows.
    auto plain = std::make_unique<Turtle>();
    run(*plain);
    const PixelPoint corner{poster->Origin().X - kOriginPixel, poster->Origin().Y - kOriginPixel};
    for (int y = 0; y < kSurfaceSize; ++y) {
      for (int x = 0; x < kSurfaceSize; ++x) {
        if (poster->At(corner.X + x, corner.Y + y) != plain->Canvas().At(x, y)) {
          state.SkipWithError("the poster differs from the surface");
          return;
        }
      }
    }
    // The dragon ends inside the poster, as the fit placed it.
    PixelPoint end;
    if (!TryPixelFrom(poster->Origin(), turtle->State().X, turtle->State().Y, end) ||
        !poster->Bounds().Contains(end)) {
      state.SkipWithError("the dragon ended off the poster");
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(ExpansionLength(kDragon, rounds)));
}

void DrawOnTheSurface(benchmark::State& state) {
  DrawDragon(state, nullptr, PosterUse::None);
}

// A sink that draws nothing, so that what the turtle pays to tell a sink
// shows apart from what the poster pays to draw.
class NoSink final : public DrawingSink {
 public:
  void Reset(ClientSize) noexcept override {}
  void JumpTo(double, double) noexcept override {}
  void LineTo(double x, double y, double) noexcept override {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
};

void DrawTellingNoSink(benchmark::State& state) {
  NoSink sink;
  DrawDragon(state, nullptr, PosterUse::None, &sink);
}

void DrawOnAPoster(benchmark::State& state) {
  auto poster = std::make_unique<BitSurface>(kPosterSide, kPosterSide);
  DrawDragon(state, poster.get(), PosterUse::InPlace);
}

void DrawTellingAPoster(benchmark::State& state) {
  auto poster = std::make_unique<BitSurface>(kPosterSide, kPosterSide);
  DrawDragon(state, poster.get(), PosterUse::Told);
}

}  // namespace
}  // namespace cherepakha

int main(int argc, char** argv) {
  // --smoke is ours; every other argument goes to Google Benchmark.
  bool smoke = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--smoke") {
      smoke = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  for (auto* bench :
       {benchmark::RegisterBenchmark("DrawOnTheSurface", cherepakha::DrawOnTheSurface),
        benchmark::RegisterBenchmark("DrawTellingNoSink", cherepakha::DrawTellingNoSink),
        benchmark::RegisterBenchmark("DrawOnAPoster", cherepakha::DrawOnAPoster),
        benchmark::RegisterBenchmark("DrawTellingAPoster", cherepakha::DrawTellingAPoster)}) {
    bench->Unit(benchmark::kMillisecond);
    if (smoke) {
      bench->Arg(10)->Iterations(1);
    } else {
      bench->Arg(24)->Arg(28)->Iterations(3);
    }
  }
  benchmark::Initialize(&kept, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
