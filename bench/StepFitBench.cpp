// The centred step fit of the dragon beside a run of the same dragon with
// the step and start it found, in one program, so that their ratio holds on
// a busy machine: the fit walks the expansion two or three times, and each
// of its passes should cost about what the run costs.
//
//   StepFitBench            the dragon of 20 and of 26 rounds
//   StepFitBench --smoke    the dragon of 10 rounds, one iteration each:
//                           proves the checks pass
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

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
const FitArea kArea{kSurfaceSize, kSurfaceSize, DefaultFitMargin(kSurfaceSize, kSurfaceSize)};

// The fit, checked: found, centred, in at most three passes.
StepFit FitDragon(benchmark::State& state, uint32_t rounds) {
  const LSystemExpansion dragon{kDragon, rounds};
  ExpansionSource commands(dragon);
  const StepFit fit = FitStep({}, kAngle, commands, FitPlace::Centred, kArea);
  if (fit.Outcome != StepFitOutcome::Found || !fit.Start) state.SkipWithError("no step found");
  if (fit.Passes > 3) state.SkipWithError("more than three passes");
  return fit;
}

void FitDragonCentred(benchmark::State& state) {
  const auto rounds = static_cast<uint32_t>(state.range(0));
  StepFit fit;
  for (auto _ : state) {
    fit = FitDragon(state, rounds);
    benchmark::DoNotOptimize(fit);
  }
  state.counters["passes"] = fit.Passes;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(ExpansionLength(kDragon, rounds)));
}

// The baseline: the run of the fitted drawing from its start, which must end
// with the turtle on the surface within the margins.
void RunFittedDragon(benchmark::State& state) {
  const auto rounds = static_cast<uint32_t>(state.range(0));
  const StepFit fit = FitDragon(state, rounds);
  if (!fit.Start) return;
  const LSystemExpansion dragon{kDragon, rounds};
  ExpansionSource commands(dragon);
  auto turtle = std::make_unique<Turtle>();
  for (auto _ : state) {
    turtle->Reset({0, 0});
    turtle->MoveTo(fit.Start->X, fit.Start->Y);
    RunSource(*turtle, commands, fit.Step, kAngle);
    benchmark::DoNotOptimize(turtle->State());
  }
  const PixelPoint end = turtle->Canvas().CurrentPoint();
  if (end.X < kArea.Margin || end.X >= kSurfaceSize - kArea.Margin || end.Y < kArea.Margin ||
      end.Y >= kSurfaceSize - kArea.Margin) {
    state.SkipWithError("the run ended off the fitted area");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(ExpansionLength(kDragon, rounds)));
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
  for (auto* bench : {benchmark::RegisterBenchmark("FitDragonCentred",
                                                   cherepakha::FitDragonCentred),
                      benchmark::RegisterBenchmark("RunFittedDragon",
                                                   cherepakha::RunFittedDragon)}) {
    bench->Unit(benchmark::kMillisecond);
    if (smoke) {
      bench->Arg(10)->Iterations(1);
    } else {
      bench->Arg(20)->Arg(26);
    }
  }
  benchmark::Initialize(&kept, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
