// The drawing saved and copied as SVG: the presses since the last reset made
// again into the SVG writer, compared with the renderer's SVG of the same
// presses.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include "ClickAndWait.h"
#include "CommandField.h"
#include "FileActions.h"
#include "MainWindow.h"
#include "ModalDialog.h"
#include "OffscreenApplication.h"
#include "RenderMain.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "Unit1.h"

namespace cherepakha {
namespace {

[[maybe_unused]] const bool kApplication = UseOffscreenApplication();

// What an SVG text is made of, read by Qt's XML parser: the root's name and
// size and the number of <path> elements, or the parser's complaint.
struct SvgShape {
  std::string Error;
  std::string Root;
  std::string Width;
  std::string Height;
  int Paths = 0;
};

SvgShape ParseSvg(const std::string& text) {
  SvgShape shape;
  QXmlStreamReader reader(QByteArray::fromStdString(text));
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    if (shape.Root.empty()) {
      shape.Root = reader.name().toString().toStdString();
      shape.Width = reader.attributes().value(QStringLiteral("width")).toString().toStdString();
      shape.Height = reader.attributes().value(QStringLiteral("height")).toString().toStdString();
    }
    if (reader.name() == QStringLiteral("path")) ++shape.Paths;
  }
  if (reader.hasError()) shape.Error = reader.errorString().toStdString();
  return shape;
}

// The renderer's SVG of a session with `args`, written by its own code; it
// ends with status 1 when the session raised an error, as the window showed.
std::string RendererSvg(std::vector<std::string_view> args, const std::string& path) {
  args.push_back("-o");
  args.push_back(path);
  if (RenderMain(args) > 1) return "(the renderer refused its arguments)";
  return FileContent(path);
}

class SvgSave : public testing::Test {
 protected:
  void SetUp() override {
    Form1.Files()->Choose = [this](const FileQuestion& question) {
      Asked.push_back(question);
      return Answer;
    };
    Form1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form1));
  }

  void Type(CommandField* field, const char* text) {
    field->Clear();
    QTest::keyClicks(field, QString::fromUtf8(text));
  }
  void Click(QPushButton* button) { ASSERT_TRUE(ClickAndWait(Form1, button)); }

  void PressKeys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    Form1.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Form1));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &Form1, key,
                    modifiers);
  }

  // Something of every button: a loop, a run with branches, a run that
  // fills the stack and stops with an error midway (its box closed), a
  // refused step, and a step back across the centre.
  void DrawSession() {
    Type(Form1.Ahead, "37");
    Type(Form1.Right, "90");
    Type(Form1.Loop, "3");
    Click(Form1.Button3);
    Type(Form1.Right, "30");
    Type(Form1.Algo, "F+F-[+FF]F[--FFF]+F");
    Click(Form1.Button5);
    Form1.SetAlgoText(kStackFilling);
    const SeenBox box = CloseErrorBoxDuring([&] { Click(Form1.Button5); }, 20000);
    EXPECT_TRUE(box.Shown) << "the full stack's error";
    Type(Form1.Ahead, "x");
    Click(Form1.Button1);
    Type(Form1.Ahead, "-123.5");
    Click(Form1.Button1);
  }
  // A thousand saved states fill the stack; the step before them is drawn.
  const std::string kStackFilling = "F+" + std::string(1001, '[') + "F";
  const std::vector<std::string_view> SessionArguments = {"--ahead",
                                                          "37",
                                                          "--right",
                                                          "90",
                                                          "--loop",
                                                          "3",
                                                          "loop",
                                                          "--right",
                                                          "30",
                                                          "--algo",
                                                          "F+F-[+FF]F[--FFF]+F",
                                                          "run",
                                                          "--algo",
                                                          kStackFilling,
                                                          "run",
                                                          "--ahead",
                                                          "x",
                                                          "forward",
                                                          "--ahead",
                                                          "-123.5",
                                                          "forward"};

  TForm1 Form1;
  TempDir Dir;
  std::vector<FileQuestion> Asked;
  QString Answer;
};

TEST_F(SvgSave, SavedSvgIsTheRenderersSvgOfTheSamePresses) {
  DrawSession();
  Answer = Q(Dir.File("рисунок.svg"));
  PressKeys(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Task, FileTask::SavePicture);
  EXPECT_TRUE(Asked[0].Filters.contains(QStringLiteral("Рисунок SVG (*.svg)")))
      << Asked[0].Filters.join(QStringLiteral("; ")).toStdString();

  const std::string saved = FileContent(Dir.File("рисунок.svg"));
  const SvgShape shape = ParseSvg(saved);
  EXPECT_EQ(shape.Error, "");
  EXPECT_EQ(shape.Root, "svg");
  EXPECT_EQ(shape.Width, "400");
  EXPECT_EQ(shape.Height, "400");
  EXPECT_GE(shape.Paths, 1) << saved;
  EXPECT_EQ(saved, RendererSvg(SessionArguments, Dir.File("r.svg")));
  EXPECT_NE(saved, RendererSvg({}, Dir.File("start.svg"))) << "the session drew nothing";
}

TEST_F(SvgSave, SvgHoldsWhatWasDrawnSinceTheLastClear) {
  DrawSession();
  Click(Form1.Button4);
  Type(Form1.Ahead, "50");
  Type(Form1.Right, "144");
  Type(Form1.Loop, "5");
  Click(Form1.Button3);
  ASSERT_TRUE(Form1.Files()->SavePictureTo(Q(Dir.File("звезда.SVG"))));
  EXPECT_EQ(
      FileContent(Dir.File("звезда.SVG")),
      RendererSvg({"--ahead", "50", "--right", "144", "--loop", "5", "loop"}, Dir.File("r.svg")));
}

TEST_F(SvgSave, CopiedPictureCarriesTheSvgOfAShortDrawingOnly) {
  const struct {
    const char* Name;
    const char* Loop;  // each repetition is two commands
    bool Svg;
  } cases[] = {
      {"a square", "4", true},
      {"at the threshold", "50000", true},
      {"past it", "50001", false},
  };
  static_assert(kCopiedSvgCommands == 100000, "the rows straddle the threshold");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Click(Form1.Button4);
    Type(Form1.Ahead, "0.5");
    Type(Form1.Right, "1");
    Type(Form1.Loop, c.Loop);
    Click(Form1.Button3);
    PressKeys(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasImage()) << "the image is always copied";
    EXPECT_EQ(copied->hasFormat(QStringLiteral("image/svg+xml")), c.Svg);
    if (!c.Svg) continue;
    const QByteArray svg = copied->data(QStringLiteral("image/svg+xml"));
    ASSERT_TRUE(Form1.Files()->SavePictureTo(Q(Dir.File("copied.svg"))));
    EXPECT_EQ(svg.toStdString(), FileContent(Dir.File("copied.svg")))
        << "the clipboard holds what a save writes";
  }
}

TEST(SvgSaveWithMenu, FittedStartIsTheRenderersFit) {
  // The menu's "Подобрать шаг" fits centred: it types the step and sets the
  // turtle down at the start without drawing, which the SVG starts from.
  MainWindow frame;
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  TForm1& form = *frame.Form1;
  form.Right->SetText("90");
  form.Algo->SetText("FFF+FF+F-F[-FFFF]");
  frame.FitStepAction->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Busy(); }, 20000));
  ASSERT_NE(form.Behaviour().Engine().State().X, 0) << "the fit moved the turtle";
  ASSERT_TRUE(ClickAndWait(form, form.Button5));

  TempDir dir;
  ASSERT_TRUE(form.Files()->SavePictureTo(Q(dir.File("fit.svg"))));
  EXPECT_EQ(FileContent(dir.File("fit.svg")),
            RendererSvg({"--right", "90", "--algo", "FFF+FF+F-F[-FFFF]", "--fit", "run"},
                        dir.File("r.svg")));
}

// Cancels the window's long work once its progress dialog shows.
class CancelWhenShown {
 public:
  explicit CancelWhenShown(TForm1& form) {
    Timer_.setInterval(10);
    QObject::connect(&Timer_, &QTimer::timeout, [&form] {
      if (form.Progress() != nullptr && form.Progress()->isVisible()) form.Work().Cancel();
    });
    Timer_.start();
  }

 private:
  QTimer Timer_;
};

TEST_F(SvgSave, CancelledLoopIsSavedStoppedWhereItWasAndASaveCanBeCancelled) {
  // A straight line of tiny steps: the SVG stays one short segment however
  // long the loop ran, and its end, written to a thousandth, moves every
  // four checks. The loop runs twice, each cancelled when its progress
  // shows, so that the save, which makes both again, runs past the moment
  // its own progress shows, however fast the replay is beside the window.
  Type(Form1.Ahead, "0.000001");
  Type(Form1.Right, "0");
  Type(Form1.Loop, "2147483647");
  for (int press = 0; press < 2; ++press) {
    CancelWhenShown cancel(Form1);
    QTest::mouseClick(Form1.Button3, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form1.Busy(); }, 60000));
  }
  const PressRecord& record = *Form1.Behaviour().Record();
  ASSERT_EQ(record.Presses().size(), 2u);
  std::vector<std::string> loops;
  for (const auto& press : record.Presses()) {
    ASSERT_GT(press.StoppedAtCheck, 1u) << "the loop was cancelled after it began";
    // The check at repetition i, a multiple of 4096, stopped it before
    // that one.
    const std::string repetitions =
        std::to_string((press.StoppedAtCheck - 1) * RunControl::kCheckInterval);
    loops.insert(loops.end(), {"--loop", repetitions, "loop"});
  }

  // The save of that drawing runs as long as the loops did, so it too shows
  // its progress and can be cancelled; the older file stays.
  const std::string old = Dir.Write("старый.svg", "old");
  {
    CancelWhenShown cancel(Form1);
    EXPECT_FALSE(Form1.Files()->SavePictureTo(Q(old)));
  }
  EXPECT_EQ(FileContent(old), "old");
  EXPECT_EQ(Names(Dir), (std::set<std::string>{"старый.svg"})) << "no temporary left behind";

  // Left to end, it is the loops stopped at the same repetitions.
  ASSERT_TRUE(Form1.Files()->SavePictureTo(Q(old)));
  std::vector<std::string_view> arguments{"--ahead", "0.000001", "--right", "0"};
  arguments.insert(arguments.end(), loops.begin(), loops.end());
  EXPECT_EQ(FileContent(old), RendererSvg(arguments, Dir.File("r.svg")));
}

}  // namespace
}  // namespace cherepakha
