// The real window with long command strings: a key typed into Algo and shown,
// a click on "Выполнить" until its outcome is shown (beside the engine's run of
// the same string on a form without a window), a paste shown, the focus moved
// from Algo to Ahead, and the dragon drawing's 16.8 MB command file opened
// into Algo (from the call to the field painted, beside reading the same file
// alone); and the dragon of 30 rounds (4 294 967 294 commands) shown in Algo
// as an L-system, and walked by keys there; and the cost of showing a
// drawing as it grows (WindowLiveRun). Needs somewhere to show the window:
//
//   xvfb-run -a build-bench/bench/WindowBench
//   QT_QPA_PLATFORM=offscreen build-bench/bench/WindowBench
//
// Each benchmark checks the window's state after its timed loop, so that a
// broken one cannot report a fast wrong answer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "CommandField.h"
#include "Drawings.h"
#include "FileActions.h"
#include "FileBytes.h"
#include "Form.h"
#include "LSystemWalk.h"
#include "LiveDrawing.h"
#include "Render.h"
#include "RenderArguments.h"
#include "StatusBar.h"
#include "Unit1.h"

namespace cherepakha {
namespace {

// The field calls the benchmarks make, in one place.
void PutText(CommandField* field, const std::string& text) {
  field->SetText(text);
}
size_t Length(const CommandField* field) {
  return field->Model().Size();
}
void PutCursor(CommandField* field, size_t pos) {
  field->SetCursor(pos);
}

// Texts by length: 0 is the dragon drawn with 22 rounds; others are a
// random walk of that many commands with branches, mostly steps.
const std::string& Commands(int64_t length) {
  static std::map<int64_t, std::string> cache;
  std::string& commands = cache[length];
  if (!commands.empty()) return commands;
  if (length == 0) {
    commands = Expand(FindDrawing("Dragon")->System, 22);
    return commands;
  }
  std::mt19937 random(1);
  const char alphabet[] = "FFFF+-[]";
  commands.assign(static_cast<size_t>(length), 'F');
  for (char& c : commands) c = alphabet[random() % 8];
  return commands;
}

std::string Label(int64_t length) {
  return length == 0 ? "dragon 22, " + std::to_string(Commands(0).size()) + " characters"
                     : std::to_string(length) + " characters";
}

// Waits for the click's work to end and its outcome to be shown, woken by
// the window itself rather than by polling.
bool WaitUntilIdle(TForm1& window) {
  if (window.Busy()) {
    QEventLoop loop;
    QObject::connect(&window, &TForm1::ClickFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return !window.Busy();
}

// A shown, active window with `algo` in Algo, step 2 and angle 33.
bool ShowWindow(TForm1& window, benchmark::State& state, const std::string& algo,
                const char* ahead = "2", const char* right = "33") {
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitForWindowActive(&window)) {
    state.SkipWithError("the window was never shown");
    return false;
  }
  PutText(window.Ahead, ahead);
  PutText(window.Right, right);
  PutText(window.Algo, algo);
  window.Algo->setFocus();
  QApplication::processEvents();
  return true;
}

// Arguments: the text's length (0: the dragon) and where the key goes: 0 at
// the start, 1 in the middle, 2 at the end.
void WindowKeyTyped(benchmark::State& state) {
  const std::string& text = Commands(state.range(0));
  TForm1 window;
  if (!ShowWindow(window, state, text)) return;
  const size_t size = Length(window.Algo);
  // The first key at a new place and the slowest key, beside the mean.
  double firstMs = -1;
  double slowestMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const size_t at = state.range(1) == 0 ? 0 : state.range(1) == 1 ? size / 2 : size + 1000;
    PutCursor(window.Algo, std::min(at, Length(window.Algo)));
    QApplication::processEvents();
    QElapsedTimer keyTime;
    keyTime.start();
    state.ResumeTiming();

    QTest::keyClick(window.Algo, Qt::Key_F, Qt::ShiftModifier);
    // The repaint the key asked for.
    QApplication::processEvents();

    const double ms = static_cast<double>(keyTime.nsecsElapsed()) / 1e6;
    if (firstMs < 0) firstMs = ms;
    slowestMs = std::max(slowestMs, ms);
  }
  if (Length(window.Algo) != size + static_cast<size_t>(state.iterations())) {
    state.SkipWithError("the keys did not all reach the field");
  }
  state.counters["first_ms"] = firstMs;
  state.counters["slowest_ms"] = slowestMs;
  state.SetLabel(Label(state.range(0)));
}

void KeyArguments(benchmark::internal::Benchmark* b) {
  for (int64_t length : {int64_t{1000}, int64_t{0}, int64_t{100'000'000}}) {
    for (int64_t where : {0, 1, 2}) b->Args({length, where});
  }
}

BENCHMARK(WindowKeyTyped)
    ->Apply(KeyArguments)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

// The same click on a form without a window: the engine's run of the string,
// watched for progress and cancel as in the window; the figure the window's
// click is held to.
void EngineRun(benchmark::State& state) {
  const std::string& commands = Commands(state.range(0));
  Form form({kClientWidth, kClientHeight});
  form.Fields = {"2", "33", ""};
  form.Algo = CommandContent::FromText(commands);
  for (auto _ : state) {
    state.PauseTiming();
    form.Press(Button::Clear);
    // Watched, as the window's click runs it.
    RunControl control;
    state.ResumeTiming();
    if (form.Press(Button::Run, &control)) state.SkipWithError("the run failed");
  }
  state.SetLabel(Label(state.range(0)));
}

// The click and the engine's run, timed alike: a million random commands and
// the dragon.
void ClickArguments(benchmark::internal::Benchmark* b) {
  b->Arg(1'000'000)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
}

BENCHMARK(EngineRun)->Apply(ClickArguments);

// A click on "Выполнить" until its outcome is shown.
void WindowRunClick(benchmark::State& state) {
  const std::string& commands = Commands(state.range(0));
  TForm1 window;
  if (!ShowWindow(window, state, commands)) return;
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
  reference.Fields = {"2", "33", ""};
  reference.Algo = CommandContent::FromText(commands);
  reference.Press(Button::Run);
  const PanelTexts expected = reference.Panels();
  for (int i = 0; i < kPanelCount; ++i) {
    if (window.StatusBar1->PanelText(i).toStdString() != expected[static_cast<size_t>(i)]) {
      state.SkipWithError(("panel " + std::to_string(i) + " shows something else").c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(commands.size()));
  state.SetLabel(Label(state.range(0)));
}

BENCHMARK(WindowRunClick)->Apply(ClickArguments);

// The process's resident memory now, from /proc; 0 where there is none.
double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The renderer's own parsing and running of the dragon of `rounds` with step
// `ahead` and angle 90: the streamed run the window is held to.
std::vector<std::string> DragonArguments(int64_t rounds, const char* ahead) {
  return {"--ahead", ahead,     "--right", "90",      "--axiom",      "FX",
          "--rule",  "X=X+YF+", "--rule",  "Y=-FX-Y", "--iterations", std::to_string(rounds),
          "run"};
}

std::unique_ptr<Form> RendererRun(const std::vector<std::string>& args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  ParsedArguments parsed = ParseRenderArguments(views);
  LoadedActions loaded = LoadActions(std::move(parsed.Request.Actions));
  auto form = std::make_unique<Form>(parsed.Request.Client);
  if (parsed.UsageError || loaded.Error || !RunActions(*form, std::move(loaded.Actions)).empty()) {
    return nullptr;
  }
  return form;
}

LSystemExpansion DragonSystem(int64_t rounds) {
  return {{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}}, static_cast<uint32_t>(rounds)};
}

// "Выполнить" with the dragon of `rounds` in the command field as an
// L-system, until the outcome is shown, and the renderer's streamed run of
// the same system on a form of its own, taken in turns so that both meet the
// same machine. The time is the window's; `renderer_ms` is the renderer's
// mean, `ratio` the median of the paired ratios, `rss_above_MiB` the most
// resident memory seen during a click above that before it.
void WindowSystemRun(benchmark::State& state) {
  const int64_t rounds = state.range(0);
  const char* ahead = rounds >= 30 ? "0.01" : rounds >= 26 ? "0.04" : "1";
  TForm1 window;
  if (!ShowWindow(window, state, "", ahead, "90")) return;
  window.Algo->SetSystem(DragonSystem(rounds));
  const std::vector<std::string> args = DragonArguments(rounds, ahead);

  std::vector<double> ratios;
  double rendererSeconds = 0;
  double mostAbove = 0;
  std::unique_ptr<Form> rendered;
  QTimer sampler;
  double before = 0;
  QObject::connect(&sampler, &QTimer::timeout,
                   [&] { mostAbove = std::max(mostAbove, ResidentMiB() - before); });
  for (auto _ : state) {
    QTest::mouseClick(window.Button4, Qt::LeftButton);
    WaitUntilIdle(window);
    QApplication::processEvents();
    before = ResidentMiB();
    sampler.start(20);
    QElapsedTimer clickTime;
    clickTime.start();
    QTest::mouseClick(window.Button5, Qt::LeftButton);
    if (!WaitUntilIdle(window)) {
      state.SkipWithError("the click never ended");
      return;
    }
    QApplication::processEvents();
    const double windowSeconds = static_cast<double>(clickTime.nsecsElapsed()) / 1e9;
    sampler.stop();
    mostAbove = std::max(mostAbove, ResidentMiB() - before);
    state.SetIterationTime(windowSeconds);

    QElapsedTimer renderTime;
    renderTime.start();
    rendered = RendererRun(args);
    const double seconds = static_cast<double>(renderTime.nsecsElapsed()) / 1e9;
    if (!rendered) {
      state.SkipWithError("the renderer's run failed");
      return;
    }
    rendererSeconds += seconds;
    ratios.push_back(windowSeconds / seconds);
  }

  const PanelTexts expected = rendered->Panels();
  for (int i = 0; i < kPanelCount; ++i) {
    if (window.StatusBar1->PanelText(i).toStdString() != expected[static_cast<size_t>(i)]) {
      state.SkipWithError(("panel " + std::to_string(i) + " shows something else").c_str());
      return;
    }
  }
  if (std::memcmp(window.Behaviour().Canvas().Bits(), rendered->Canvas().Bits(),
                  static_cast<size_t>(kSurfaceSize) * Surface::BytesPerLine()) != 0) {
    state.SkipWithError("the window drew another picture");
    return;
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["renderer_ms"] = rendererSeconds * 1e3 / static_cast<double>(ratios.size());
  state.counters["ratio"] = ratios[ratios.size() / 2];
  state.counters["rss_above_MiB"] = mostAbove;
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(ExpansionLength(DragonSystem(rounds).System,
                                                               static_cast<uint32_t>(rounds))));
  state.SetLabel("dragon " + std::to_string(rounds) + " as an L-system");
}

// Dragon 27 (536 870 910 commands) takes about a second at rest; dragon 30,
// once, for the memory a run of four billion commands holds.
BENCHMARK(WindowSystemRun)->Arg(27)->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();
BENCHMARK(WindowSystemRun)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The cost of the live drawing: "Выполнить" with the dragon of `rounds` as an
// L-system, with the surface refreshed as the drawing grows (about ten times
// a second) and without (the view frozen until the end, as before), in turns
// and each first in every other pair, so that both meet the same machine.
// The time is the live run's; `still_ms` is the frozen run's mean, `ratio`
// the median of live ÷ still, `total_ratio` all live time ÷ all still time,
// `copies_per_s` the pictures the view showed
// per second of live run. Both runs must end on the renderer's picture.
void WindowLiveRun(benchmark::State& state) {
  const int64_t rounds = state.range(0);
  const char* ahead = rounds >= 30 ? "0.01" : rounds >= 26 ? "0.04" : "1";
  TForm1 window;
  if (!ShowWindow(window, state, "", ahead, "90")) return;
  window.Algo->SetSystem(DragonSystem(rounds));

  const auto timedClick = [&](bool live) -> double {
    QTest::mouseClick(window.Button4, Qt::LeftButton);
    WaitUntilIdle(window);
    QApplication::processEvents();
    window.Live().SetEnabled(live);
    QElapsedTimer clickTime;
    clickTime.start();
    QTest::mouseClick(window.Button5, Qt::LeftButton);
    if (!WaitUntilIdle(window)) return -1;
    QApplication::processEvents();
    return static_cast<double>(clickTime.nsecsElapsed()) / 1e9;
  };
  const std::unique_ptr<Form> rendered = RendererRun(DragonArguments(rounds, ahead));
  const auto drewTheRenderersPicture = [&] {
    return rendered != nullptr &&
           std::memcmp(window.Behaviour().Canvas().Bits(), rendered->Canvas().Bits(),
                       static_cast<size_t>(kSurfaceSize) * Surface::BytesPerLine()) == 0;
  };

  std::vector<double> ratios;
  double stillSeconds = 0;
  double liveSeconds = 0;
  const int copiesBefore = window.Live().CopiesShown();
  bool liveFirst = false;
  for (auto _ : state) {
    liveFirst = !liveFirst;
    double live = 0;
    double still = 0;
    for (const bool turn : {liveFirst, !liveFirst}) {
      const double seconds = timedClick(turn);
      if (seconds < 0 || !drewTheRenderersPicture()) {
        state.SkipWithError(seconds < 0 ? "the click never ended"
                                        : "the window drew another picture");
        return;
      }
      (turn ? live : still) = seconds;
    }
    state.SetIterationTime(live);
    liveSeconds += live;
    stillSeconds += still;
    ratios.push_back(live / still);
  }
  const int copies = window.Live().CopiesShown() - copiesBefore;
  if (copies == 0) {
    state.SkipWithError("the view never showed the drawing grow");
    return;
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["still_ms"] = stillSeconds * 1e3 / static_cast<double>(ratios.size());
  state.counters["ratio"] = ratios[ratios.size() / 2];
  state.counters["total_ratio"] = liveSeconds / stillSeconds;
  state.counters["copies_per_s"] = copies / liveSeconds;
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(ExpansionLength(DragonSystem(rounds).System,
                                                               static_cast<uint32_t>(rounds))));
  state.SetLabel("dragon " + std::to_string(rounds) + ", live ÷ still");
}

// Dragon 27: a few seconds a run, some thirty refreshes.
BENCHMARK(WindowLiveRun)->Arg(27)->Unit(benchmark::kMillisecond)->Iterations(9)->UseManualTime();

// Ctrl+V into the empty Algo, until it is shown. Argument: the text's
// length, 0 for the dragon.
void WindowPaste(benchmark::State& state) {
  const std::string& commands = Commands(state.range(0));
  TForm1 window;
  if (!ShowWindow(window, state, "")) return;
  QApplication::clipboard()->setText(QString::fromStdString(commands));
  for (auto _ : state) {
    state.PauseTiming();
    PutText(window.Algo, "");
    QApplication::processEvents();
    state.ResumeTiming();

    QTest::keyClick(window.Algo, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
  }
  if (Length(window.Algo) != commands.size()) state.SkipWithError("the paste was not whole");
  state.SetLabel(Label(state.range(0)));
}

BENCHMARK(WindowPaste)
    ->Arg(0)
    ->Arg(100'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// A click from Algo, holding the dragon, into Ahead, until it is shown.
void WindowFocusChange(benchmark::State& state) {
  TForm1 window;
  if (!ShowWindow(window, state, Commands(0))) return;
  for (auto _ : state) {
    state.PauseTiming();
    window.Algo->setFocus();
    QApplication::processEvents();
    state.ResumeTiming();

    QTest::mouseClick(window.Ahead, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    QApplication::processEvents();
  }
  if (QApplication::focusWidget() != window.Ahead) state.SkipWithError("Ahead never had focus");
  state.SetLabel(Label(0));
}

BENCHMARK(WindowFocusChange)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The dragon's command string, written once to a temporary file.
struct DragonFile {
  DragonFile() {
    Commands = cherepakha::Commands(0);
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
  FileRead read;
  for (auto _ : state) {
    read = ReadFileBytes(QString::fromStdString(dragon.Path));
    benchmark::DoNotOptimize(read.Bytes.data());
  }
  if (read.Failure || read.Bytes != dragon.Commands) state.SkipWithError("the read went wrong");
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

// The dragon of 30 rounds as the L-system that Algo shows.
LSystemExpansion Dragon30() {
  return {FindDrawing("Dragon")->System, 30};
}
constexpr size_t kDragon30Length = 4'294'967'294;

// From the call that gives Algo the dragon of 30 rounds to the field painted
// with its end, as the dialog's OK gives it.
void WindowSystemShown(benchmark::State& state) {
  TForm1 window;
  if (!ShowWindow(window, state, "F+F")) return;
  const LSystemExpansion dragon = Dragon30();
  for (auto _ : state) {
    state.PauseTiming();
    PutText(window.Algo, "F+F");
    QApplication::processEvents();
    state.ResumeTiming();

    window.Algo->SetSystem(dragon);
    window.Algo->repaint();
    QApplication::processEvents();
  }
  if (window.Algo->System() == nullptr || Length(window.Algo) != kDragon30Length ||
      window.Algo->Model().Cursor() != kDragon30Length ||
      window.Algo->FirstVisible() + 1000 < kDragon30Length) {
    state.SkipWithError("the field does not show the dragon's end");
  }
}

BENCHMARK(WindowSystemShown)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// A key on Algo showing the dragon of 30 rounds, handled and painted.
// Argument: 0 End (from the start), 1 Home (from the end), 2 Ctrl+Right
// (from a place in the middle), 3 a selection of 40 characters by 40
// Shift+Left from a place in the middle, each key painted, timed as one;
// 4 the same selection rightwards by one Shift+click.
void WindowSystemKey(benchmark::State& state) {
  TForm1 window;
  if (!ShowWindow(window, state, "")) return;
  window.Algo->SetSystem(Dragon30());
  const int what = static_cast<int>(state.range(0));
  std::mt19937_64 random(30);
  size_t from = 0;
  for (auto _ : state) {
    state.PauseTiming();
    from = what == 0 ? 0 : what == 1 ? kDragon30Length : random() % kDragon30Length;
    PutCursor(window.Algo, window.Algo->Model().CharStart(from));
    window.Algo->repaint();
    QApplication::processEvents();
    state.ResumeTiming();

    switch (what) {
      case 0: QTest::keyClick(window.Algo, Qt::Key_End); break;
      case 1: QTest::keyClick(window.Algo, Qt::Key_Home); break;
      case 2: QTest::keyClick(window.Algo, Qt::Key_Right, Qt::ControlModifier); break;
      case 4:
        QTest::mouseClick(window.Algo, Qt::LeftButton, Qt::ShiftModifier,
                          QPoint(window.Algo->XOfByte(from + 40), 10));
        break;
      default:
        for (int i = 0; i < 40; ++i) {
          QTest::keyClick(window.Algo, Qt::Key_Left, Qt::ShiftModifier);
          window.Algo->repaint();
        }
        break;
    }
    // The field painted where the key left it.
    window.Algo->repaint();
    QApplication::processEvents();
  }
  const FieldModel& model = window.Algo->Model();
  const size_t cursor = model.Cursor();
  const bool right = what == 0   ? cursor == kDragon30Length
                     : what == 1 ? cursor == 0 && window.Algo->FirstVisible() == 0
                     : what == 2 ? cursor > from && cursor == model.NextWord(from)
                     : what == 3 ? model.Anchor() == from && from - cursor == 40
                                 : model.Anchor() == from && cursor - from == 40;
  if (window.Algo->System() == nullptr || !right) state.SkipWithError("the key went wrong");
  const char* names[] = {"End", "Home", "Ctrl+Right", "40 x Shift+Left", "Shift+click"};
  state.SetLabel(names[std::min(what, 4)]);
}

BENCHMARK(WindowSystemKey)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();

// A key typed into Algo showing the longest system that becomes text,
// 2^28 commands (F=FF, 28 rounds): the expansion built into the field, then
// the key, until painted. Once: each takes a quarter of a gigabyte.
void WindowSystemTyped(benchmark::State& state) {
  TForm1 window;
  if (!ShowWindow(window, state, "")) return;
  const LSystemExpansion doubling{{"F", {{'F', "FF"}}}, 28};
  window.Algo->SetSystem(doubling);
  // Whether the window's progress dialog came up (past half a second).
  bool progressShown = false;
  for (auto _ : state) {
    QTest::keyClick(window.Algo, Qt::Key_Plus);
    // The text is built as the window's long work: the key returns at once,
    // and the edit lands once it has ended.
    while (window.Busy()) {
      if (window.Progress() != nullptr) progressShown = true;
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QApplication::processEvents();
  }
  if (window.Algo->System() != nullptr || Length(window.Algo) != kMaxSystemTextBytes + 1) {
    state.SkipWithError("the system did not become text");
  }
  state.counters["progress_shown"] = progressShown ? 1 : 0;
}

BENCHMARK(WindowSystemTyped)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace cherepakha

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
