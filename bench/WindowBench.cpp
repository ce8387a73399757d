// Times a click on "Выполнить" in the real window with a million commands in
// the command field: from the click to the outcome shown, with the field
// focused as it is right after a paste. Needs somewhere to show the window:
//
//   xvfb-run -a build-bench/bench/WindowBench
//   QT_QPA_PLATFORM=offscreen build-bench/bench/WindowBench
//
// After the timed loop the panels are checked against the same fields run on
// a form without a window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <random>
#include <string>

#include "CommandField.h"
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
  window.Ahead->SetText("2");
  window.Right->SetText("33");
  window.Algo->SetText(commands);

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

}  // namespace
}  // namespace cherepakha

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
