// Times a click on "Выполнить" in the real window with a million commands in
// the command field: from the click to the outcome shown, with the field
// focused as it is right after a paste. Also opening the dragon drawing's
// 16.8 MB command file into the command field, from the call to the field
// painted, beside reading the same file alone. Needs somewhere to show the
// window:
//
//   xvfb-run -a build-bench/bench/WindowBench
//   QT_QPA_PLATFORM=offscreen build-bench/bench/WindowBench
//
// After the timed loops the panels are checked against the same fields run on
// a form without a window, and the field (or the read) against the file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "Drawings.h"
#include "FileActions.h"
#include "FileBytes.h"
#include "Form.h"
#include "StatusBar.h"
#include "Unit1.h"

namespace cherepakha {
namespace {

constexpr int kCommands = 1'000'000;

// A random walk of a million commands with branches, mostly steps.
std::string MillionCommands() {
  std::mt19937 random(1);
  const char alphabet[] = "FFFF+-[]";
  std::string commands(kCommands, 'F');
  for (char& c : commands) c = alphabet[random() % 8];
  return commands;
}

bool WaitUntilIdle(const TForm1& window) {
  return QTest::qWaitFor([&] { return !window.Busy(); }, 60000);
}

void WindowRunClick(benchmark::State& state) {
  const std::string commands = MillionCommands();
  TForm1 window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    state.SkipWithError("the window was never shown");
    return;
  }
  window.Ahead->setText(QStringLiteral("2"));
  window.Right->setText(QStringLiteral("33"));
  window.Algo->setText(QString::fromLatin1(commands.data(), kCommands));

  for (auto _ : state) {
    state.PauseTiming();
    QTest::mouseClick(window.Button4, Qt::LeftButton);
    WaitUntilIdle(window);
    window.Algo->setFocus();
    QApplication::processEvents();
    state.ResumeTiming();

    QTest::mouseClick(window.Button5, Qt::LeftButton);
    if (!WaitUntilIdle(window)) {
      state.SkipWithError("the click never ended");
      return;
    }
    // The repaints the outcome asked for.
    QApplication::processEvents();
  }

  Form reference({kClientWidth, kClientHeight});
  reference.Fields = {"2", "33", "", commands};
  reference.Press(Button::Run);
  const PanelTexts expected = reference.Panels();
  for (int i = 0; i < kPanelCount; ++i) {
    if (window.StatusBar1->PanelText(i).toStdString() != expected[static_cast<size_t>(i)]) {
      state.SkipWithError(("panel " + std::to_string(i) + " shows something else").c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kCommands);
}

BENCHMARK(WindowRunClick)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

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
