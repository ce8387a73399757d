// Reading an L-system's expansion by position, as a field showing it does:
// 64 bytes at a random position of the dragon of 30 rounds (2^32 - 2 bytes,
// never built), beside the same read from a built text held in memory.
//
//   ExpansionBench            the timings
//   ExpansionBench --smoke    one iteration each: proves the checks pass
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "ExpansionText.h"
#include "LSystem.h"
#include "LSystemWalk.h"

namespace cherepakha {
namespace {

const LSystem kDragon{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}};
constexpr std::size_t kReadSize = 64;

// Fails the benchmark unless every byte read is one the dragon can give.
void CheckDragonBytes(benchmark::State& state, const char* bytes, std::size_t size) {
  if (size != kReadSize) state.SkipWithError("a read came short");
  for (std::size_t i = 0; i < size; ++i) {
    if (std::strchr("FXY+-", bytes[i]) == nullptr) state.SkipWithError("a byte the dragon lacks");
  }
}

void ReadDragonThirtyByPosition(benchmark::State& state) {
  const ExpansionText text({kDragon, 30});
  std::mt19937_64 random(1);
  std::uniform_int_distribution<uint64_t> position(0, text.Length() - kReadSize);
  char buffer[kReadSize];
  std::size_t got = 0;
  for (auto _ : state) {
    got = text.Read(position(random), buffer);
    benchmark::DoNotOptimize(buffer);
  }
  CheckDragonBytes(state, buffer, got);
}

// The floor: the same reads from the built dragon of 24 rounds, a copy from
// memory at a random place.
void ReadBuiltDragonTwentyFour(benchmark::State& state) {
  const std::string text = Expand(kDragon, 24);
  std::mt19937_64 random(1);
  std::uniform_int_distribution<std::size_t> position(0, text.size() - kReadSize);
  char buffer[kReadSize];
  for (auto _ : state) {
    std::memcpy(buffer, text.data() + position(random), kReadSize);
    benchmark::DoNotOptimize(buffer);
  }
  CheckDragonBytes(state, buffer, kReadSize);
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
  auto* byPosition =
      benchmark::RegisterBenchmark("ReadDragonThirtyByPosition", cherepakha::ReadDragonThirtyByPosition);
  auto* built =
      benchmark::RegisterBenchmark("ReadBuiltDragonTwentyFour", cherepakha::ReadBuiltDragonTwentyFour);
  if (smoke) {
    byPosition->Iterations(1);
    built->Iterations(1);
  }
  benchmark::Initialize(&kept, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
