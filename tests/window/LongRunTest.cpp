// Long work as a person meets it: the drawing growing on the surface, the
// estimates before and during a run, the question before a run past a
// minute, and the window closed while work goes on.
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "CommandField.h"
#include "FileActions.h"
#include "LSystemDialog.h"
#include "ModalDialog.h"
#include "OffscreenApplication.h"
#include "Render.h"
#include "RenderArguments.h"
#include "RunEstimate.h"
#include "RunSpeed.h"
#include "StatusBar.h"
#include "SurfaceView.h"
#include "SystemDialogAction.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "Unit1.h"

namespace cherepakha {
namespace {

[[maybe_unused]] const bool kApplication = UseOffscreenApplication();

const LSystem kDragon{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}};
// 536 870 910 commands: about a second, long enough to be seen growing
// and short enough to finish.
const LSystemExpansion kDragon27{kDragon, 27};
// 4 294 967 294 commands: always cancelled here.
const LSystemExpansion kDragon30{kDragon, 30};

constexpr std::size_t kSurfaceBytes =
    static_cast<std::size_t>(kSurfaceSize) * Surface::BytesPerLine();

// What the view shows now, as a person would see it.
QImage Shown(SurfaceView& view) {
  return view.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
}

// The surface as a new window shows it: white within its frame.
const QImage& StartSurface() {
  static const QImage start = [] {
    const Form blank({kClientWidth, kClientHeight});
    return QImage(reinterpret_cast<const uchar*>(blank.Canvas().Bits()), kSurfaceSize, kSurfaceSize,
                  Surface::BytesPerLine(), QImage::Format_Grayscale8)
        .copy();
  }();
  return start;
}

// The pixels drawn since the start: those that differ from it.
int InkOf(const QImage& image) {
  int ink = 0;
  for (int y = 0; y < kSurfaceSize; ++y) {
    const uchar* line = image.constScanLine(y);
    const uchar* start = StartSurface().constScanLine(y);
    for (int x = 0; x < kSurfaceSize; ++x) ink += line[x] != start[x];
  }
  return ink;
}

// The renderer's drawing of the dragon of `rounds` with `ahead` and angle 90.
std::unique_ptr<Form> RenderDragon(int rounds, const char* ahead) {
  const std::vector<std::string> args = {
      "--ahead", ahead,     "--right", "90",      "--axiom",      "FX",
      "--rule",  "X=X+YF+", "--rule",  "Y=-FX-Y", "--iterations", std::to_string(rounds),
      "run"};
  const std::vector<std::string_view> views(args.begin(), args.end());
  ParsedArguments parsed = ParseRenderArguments(views);
  LoadedActions loaded = LoadActions(std::move(parsed.Request.Actions));
  auto form = std::make_unique<Form>(parsed.Request.Client);
  EXPECT_TRUE(RunActions(*form, std::move(loaded.Actions)).empty());
  return form;
}

// Remembers the default pace before a window is made, so that no test
// meets a pace that another one timed, and the dragon of 30 rounds
// (some 43 s) starts without a question.
struct DefaultPace {
  DefaultPace() { RunSpeed().Timed(static_cast<uint64_t>(kDefaultCommandsPerSecond), 1.0); }
};

class LongRun : public testing::Test {
 protected:
  void SetUp() override {
    Form1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form1));
  }

  void StartDragon(const LSystemExpansion& dragon, const char* ahead) {
    Form1.Ahead->SetText(ahead);
    Form1.Right->SetText("90");
    Form1.Algo->SetSystem(dragon);
    QTest::mouseClick(Form1.Button5, Qt::LeftButton);
    ASSERT_TRUE(Form1.Busy());
  }

  bool WaitForProgress() {
    return QTest::qWaitFor([&] { return Form1.Progress() && Form1.Progress()->isVisible(); },
                           20000);
  }

  DefaultPace Pace;
  TForm1 Form1;
};

TEST_F(LongRun, TheSurfaceShowsTheDrawingGrowAndEndsAsTheRenderersPicture) {
  ASSERT_NO_FATAL_FAILURE(StartDragon(kDragon27, "0.02"));
  // The view, looked at while the work goes on: the first shown copy with
  // ink, and the last.
  QImage firstInked;
  QImage lastInked;
  int views = 0;
  while (Form1.Busy()) {
    const QImage shown = Shown(*Form1.Image1);
    ++views;
    if (InkOf(shown) > 0) {
      if (firstInked.isNull()) firstInked = shown;
      lastInked = shown;
    }
    QTest::qWait(20);
  }
  ASSERT_FALSE(firstInked.isNull()) << "the surface stayed blank through " << views << " looks";

  const std::unique_ptr<Form> rendered = RenderDragon(27, "0.02");
  EXPECT_EQ(
      std::memcmp(Form1.Behaviour().Canvas().Bits(), rendered->Canvas().Bits(), kSurfaceBytes), 0)
      << "the window drew another picture";
  // Drawing only adds ink, so what was shown during the run is part of the
  // end; and the end shows the whole picture again.
  const QImage end = Shown(*Form1.Image1);
  for (const QImage& during : {firstInked, lastInked}) {
    for (int y = 0; y < kSurfaceSize; ++y) {
      for (int x = 0; x < kSurfaceSize; ++x) {
        if (during.constScanLine(y)[x] != StartSurface().constScanLine(y)[x]) {
          ASSERT_EQ(end.constScanLine(y)[x], during.constScanLine(y)[x])
              << "ink at " << x << "," << y << " went away";
        }
      }
    }
  }
  EXPECT_LE(InkOf(firstInked), InkOf(end));
  EXPECT_EQ(InkOf(end),
            InkOf(QImage(reinterpret_cast<const uchar*>(rendered->Canvas().Bits()), kSurfaceSize,
                         kSurfaceSize, Surface::BytesPerLine(), QImage::Format_Grayscale8)));
}

TEST_F(LongRun, CancelKeepsWhatWasDrawnAndShowsIt) {
  ASSERT_NO_FATAL_FAILURE(StartDragon(kDragon30, "0.01"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return InkOf(Shown(*Form1.Image1)) > 0; }, 20000));
  ASSERT_TRUE(WaitForProgress());
  Form1.Work().Cancel();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Form1.Busy(); }, 20000));
  const QImage end = Shown(*Form1.Image1);
  EXPECT_GT(InkOf(end), 0);
  EXPECT_EQ(std::memcmp(end.constBits(), Form1.Behaviour().Canvas().Bits(), kSurfaceBytes), 0)
      << "the view shows something other than the surface";
}

TEST_F(LongRun, ProgressSaysTheTimeLeftAndBlocksNoCloseButton) {
  ASSERT_NO_FATAL_FAILURE(StartDragon(kDragon30, "0.01"));
  ASSERT_TRUE(WaitForProgress());
  // Over the window itself the dialog is modeless: the system passes a
  // click on the window's close button only to a window that no modal one
  // blocks.
  EXPECT_EQ(Form1.Progress()->windowModality(), Qt::NonModal);
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  auto* bar = Form1.Progress()->findChild<QProgressBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return bar->text().contains(QStringLiteral("осталось")); }, 20000))
      << bar->text().toStdString();
  // "12% · осталось ≈ 40 с", or longer on a slow machine.
  EXPECT_TRUE(bar->text().contains(QStringLiteral("% · осталось ≈ ")) ||
              bar->text().endsWith(QStringLiteral("осталось дольше века")))
      << bar->text().toStdString();
  EXPECT_EQ(Form1.Progress()->labelText().toStdString(), "Выполняю…");
  Form1.Work().Cancel();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Form1.Busy(); }, 20000));
}

// ---------------------------------------------------------------------------
// Closing the window during work.

// A frame around the window that hands its close to it, as a top-level frame
// with a menu does.
class Frame : public QWidget {
 public:
  Frame() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Form1);
    resize(kClientWidth, kClientHeight);
  }
  TForm1* const Form1 = new TForm1(this);

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (!Form1->close()) event->ignore();
  }
};

enum class Around { Nothing, Frame };

class CloseDuringWork : public testing::TestWithParam<Around> {
 protected:
  void SetUp() override {
    if (GetParam() == Around::Frame) {
      Framed = std::make_unique<Frame>();
      Window = Framed.get();
      Form1 = Framed->Form1;
    } else {
      Alone = std::make_unique<TForm1>();
      Window = Alone.get();
      Form1 = Alone.get();
    }
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window));
  }

  DefaultPace Pace;
  std::unique_ptr<Frame> Framed;
  std::unique_ptr<TForm1> Alone;
  QWidget* Window = nullptr;
  TForm1* Form1 = nullptr;
};

TEST_P(CloseDuringWork, ARunIsCancelledAndTheProgramEnds) {
  Form1->Ahead->SetText("0.01");
  Form1->Right->SetText("90");
  Form1->Algo->SetSystem(kDragon30);
  // The program's own loop, as main runs it: it returns once the last
  // window has closed, and the process ends.
  bool closed = false;
  bool timedOut = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (!Form1->Busy() || Form1->Progress() == nullptr || closed) return;
    closed = true;
    // Ignored for now: the window waits for the work to end.
    EXPECT_FALSE(Window->close());
  });
  QTimer::singleShot(0, Form1, [&] {
    QTest::mouseClick(Form1->Button5, Qt::LeftButton);
    EXPECT_TRUE(Form1->Busy());
    closer.start(10);
  });
  QTimer::singleShot(30000, Form1, [&] {
    timedOut = true;
    QApplication::quit();
  });
  QApplication::exec();
  ASSERT_FALSE(timedOut) << "the program went on after its window was closed";
  EXPECT_TRUE(closed);
  EXPECT_FALSE(Window->isVisible());
  EXPECT_FALSE(Form1->Busy());
  EXPECT_GT(InkOf(Form1->Image1->Image()), 0) << "what was drawn is kept";
}

TEST_P(CloseDuringWork, ASaveIsCancelledAndLeavesNoFileWrittenHalf) {
  Form1->Algo->SetSystem(kDragon30);
  TempDir dir;
  const std::string old = dir.Write("old.txt", "the old commands");
  QTimer closer;
  bool closed = false;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (Form1->Progress() == nullptr || closed) return;
    closed = true;
    EXPECT_FALSE(Window->close());
  });
  closer.start(10);
  const SeenBox box =
      CloseErrorBoxDuring([&] { EXPECT_FALSE(Form1->Files()->SaveCommandsTo(Q(old))); });
  closer.stop();
  ASSERT_TRUE(closed) << "the save ended before the window could be closed";
  EXPECT_FALSE(box.Shown) << box.Text;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Window->isVisible(); }, 20000));
  EXPECT_EQ(FileContent(old), "the old commands");
  EXPECT_EQ(Names(dir), std::set<std::string>{"old.txt"}) << "a temporary file was left";
}

TEST_P(CloseDuringWork, WithoutWorkTheWindowClosesAtOnce) {
  EXPECT_TRUE(Window->close());
  EXPECT_FALSE(Window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseDuringWork, testing::Values(Around::Nothing, Around::Frame),
                         [](const testing::TestParamInfo<Around>& info) {
                           return info.param == Around::Frame ? "InAFrame" : "TopLevel";
                         });

// ---------------------------------------------------------------------------
// Estimates.

TEST_F(LongRun, ARunPastAMinuteAsksFirstAndNoGoesBack) {
  // A thousand commands a second: the dragon of 16 rounds (262 142
  // commands) takes some 4 minutes.
  Form1.Speed().Timed(1000, 1.0);
  Form1.Ahead->SetText("1");
  Form1.Right->SetText("90");
  Form1.Algo->SetSystem({kDragon, 16});
  std::string asked;
  bool shown =
      HandleModalDuring<QMessageBox>([&] { QTest::mouseClick(Form1.Button5, Qt::LeftButton); },
                                     [&](QMessageBox& box) {
                                       asked = box.text().toStdString();
                                       box.button(QMessageBox::No)->click();
                                     });
  ASSERT_TRUE(shown);
  EXPECT_NE(asked.find("≈ 4 мин"), std::string::npos) << asked;
  EXPECT_FALSE(Form1.Busy());
  EXPECT_EQ(Form1.StatusBar1->PanelText(0).toStdString(), "X=  0") << "nothing ran";
  EXPECT_EQ(InkOf(Shown(*Form1.Image1)), 0);

  shown = HandleModalDuring<QMessageBox>(
      [&] { QTest::mouseClick(Form1.Button5, Qt::LeftButton); },
      [&](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  ASSERT_TRUE(shown);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Form1.Busy(); }, 60000));
  EXPECT_GT(InkOf(Shown(*Form1.Image1)), 0) << "the run never ran";
}

TEST_F(LongRun, ARunWithinAMinuteStartsWithoutAQuestion) {
  Form1.Speed().Timed(1000, 1.0);
  Form1.Ahead->SetText("1");
  Form1.Right->SetText("90");
  // 3 070 commands: some three seconds at this pace.
  Form1.Algo->SetSystem({kDragon, 10});
  const bool shown = HandleModalDuring<QMessageBox>(
      [&] { QTest::mouseClick(Form1.Button5, Qt::LeftButton); },
      [&](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, 200);
  EXPECT_FALSE(shown);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Form1.Busy(); }, 20000));
  EXPECT_GT(InkOf(Shown(*Form1.Image1)), 0);
}

TEST(RunSpeed, ATimedRunIsRememberedAndAShortOneChangesNothing) {
  DefaultPace pace;
  TForm1 first;
  EXPECT_EQ(first.Speed().CommandsPerSecond(), kDefaultCommandsPerSecond);
  first.Speed().Timed(500'000'000, 2.0);
  EXPECT_EQ(first.Speed().CommandsPerSecond(), 250'000'000);
  first.Speed().Timed(1000, 0.5);
  EXPECT_EQ(first.Speed().CommandsPerSecond(), 250'000'000) << "half a second says little";
  TForm1 next;
  EXPECT_EQ(next.Speed().CommandsPerSecond(), 250'000'000) << "not remembered";
}

struct DialogEstimateCase {
  const char* Name;
  double Rate;
  LSystemExpansion Expansion;
  const char* Shown;
};

TEST(DialogEstimate, SaysHowLongTheRunWillTakeAtTheWindowsPace) {
  const DialogEstimateCase cases[] = {
      {"dragon 30 at the default pace", kDefaultCommandsPerSecond, kDragon30, "≈ 43 с"},
      {"dragon 30 at a slow pace", 1e6, kDragon30, "≈ 1 ч"},
      {"dragon 10", 1e8, {kDragon, 10}, "меньше секунды"},
      {"F=FF 40 rounds", 1e8, {{"F", {{'F', "FF"}}}, 40}, "≈ 3 ч"},
      {"F=FF past 64 rounds", 1e12, {{"F", {{'F', "FF"}}}, 100'000}, "дольше века"},
  };
  for (const DialogEstimateCase& c : cases) {
    SCOPED_TRACE(c.Name);
    LSystemDialogStart start;
    start.Expansion = c.Expansion;
    start.CommandsPerSecond = c.Rate;
    LSystemDialog dialog(nullptr, std::move(start));
    EXPECT_EQ(dialog.Estimate->text().toStdString(), c.Shown);
  }
  // A mistake makes no promise.
  LSystemDialog dialog(nullptr, {});
  dialog.Axiom->setText(QStringLiteral("F"));
  dialog.Rules->setPlainText(QStringLiteral("FF"));
  EXPECT_FALSE(dialog.Mistake->text().isEmpty());
  EXPECT_TRUE(dialog.Estimate->text().isEmpty());
}

TEST(DialogEstimate, TheWindowsDialogUsesThePaceTimedThere) {
  DefaultPace pace;
  TForm1 window;
  window.Speed().Timed(1'000'000'000, 1000.0);  // a million a second
  window.Algo->SetSystem(kDragon30);
  std::string shown;
  ASSERT_TRUE(HandleModalDuring<LSystemDialog>([&] { window.Systems()->Open(); },
                                               [&](LSystemDialog& dialog) {
                                                 shown = dialog.Estimate->text().toStdString();
                                                 dialog.reject();
                                               }));
  EXPECT_EQ(shown, "≈ 1 ч");
}

}  // namespace
}  // namespace cherepakha
