// Times opening a command file into the command field of the real window:
// the dragon drawing's 16.8 MB string, from the call to the field painted,
// beside reading the same file alone. Needs somewhere to show the window:
//
//   xvfb-run -a build-bench/bench/OpenCommandsBench
//
// After each timed loop the field (or the read) is checked against the file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "Drawings.h"
#include "FileActions.h"
#include "FileBytes.h"
#include "Unit1.h"

namespace cherepakha {
namespace {

// The dragon's command string, written once to a temporary file.
struct DragonFile {
  DragonFile() {
    const DrawingRecipe* dragon = FindDrawing("Dragon");
    Commands = Expand(dragon->System, dragon->Iterations);
    Path = (std::filesystem::temp_directory_path() / "cherepakha-dragon-bench.txt").string();
    std::ofstream(Path, std::ios::binary)
        .write(Commands.data(), static_cast<std::streamsize>(Commands.size()));
  }
  ~DragonFile() { std::remove(Path.c_str()); }

  std::string Commands;
  std::string Path;
};

const DragonFile& Dragon() {
  static const DragonFile file;
  return file;
}

void ReadCommandFileAlone(benchmark::State& state) {
  const DragonFile& dragon = Dragon();
  FileBytes read;
  for (auto _ : state) {
    read = ReadFileBytes(QString::fromStdString(dragon.Path));
    benchmark::DoNotOptimize(read.Bytes.data());
  }
  if (read.Reason || read.Bytes != dragon.Commands) state.SkipWithError("the read went wrong");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(dragon.Commands.size()));
}

void OpenCommandFileInWindow(benchmark::State& state) {
  const DragonFile& dragon = Dragon();
  TForm1 window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    state.SkipWithError("the window was never shown");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    window.SetAlgoText({});
    QApplication::processEvents();
    state.ResumeTiming();

    if (!window.Files()->OpenCommandsFrom(QString::fromStdString(dragon.Path))) {
      state.SkipWithError("the file was not opened");
      return;
    }
    // The field painted with its new text.
    window.Algo->repaint();
    QApplication::processEvents();
  }
  if (window.AlgoText() != dragon.Commands) state.SkipWithError("the field holds something else");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(dragon.Commands.size()));
}

BENCHMARK(ReadCommandFileAlone)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(OpenCommandFileInWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace cherepakha

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
