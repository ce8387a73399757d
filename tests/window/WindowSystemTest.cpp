// The window with an L-system in its command field: the dialog opened from
// its three entries, the system run against the renderer's run of it, the
// fitted step, system files opened everywhere a command file is, and the
// expansion saved without being built.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

#include "ClickAndWait.h"
#include "CommandField.h"
#include "DropFile.h"
#include "FileActions.h"
#include "FormFit.h"
#include "LSystemDialog.h"
#include "LSystemRun.h"
#include "LSystemWalk.h"
#include "ModalDialog.h"
#include "NumberFormat.h"
#include "OffscreenApplication.h"
#include "Render.h"
#include "RenderArguments.h"
#include "StatusBar.h"
#include "StepFit.h"
#include "SurfaceView.h"
#include "SystemDialogAction.h"
#include "SystemFile.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "Unit1.h"

namespace cherepakha {
namespace {

// Puts L-systems into a shown window by keys, menus, drops, files and direct calls, and checks
// what the window then shows against results computed apart from it: the renderer's run, FitStep
// and Expand. The fixture holds the window, the answer given to file dialogs and two temporary
// folders, and gtest builds it anew for each test, so nothing carries over. A dialog runs its own
// event loop, so whatever must happen inside it is passed in as a handler before the dialog opens.
// Work too long to finish is started on purpose and cancelled through the progress dialog. The
// constant's value is never read: its initializer runs for its effect, before a fixture builds a
// window.
[[maybe_unused]] const bool kApplication = UseOffscreenApplication();

// directory_iterator gives names in no particular order, so they are sorted to compare with a
// fixed list. Comparing the whole folder is what shows a temporary file left behind by a save, as
// an extra name.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// X and Y each turn into one X, one Y, one F and two turns, so n rounds give 4 * 2^n - 2 commands.
// Ten rounds make 4094, 1024 of them F: quick to run and to fit, yet a real drawing.
const LSystemExpansion kDragon10{{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}}, 10};
// 4 294 967 294 commands: seconds to minutes of work, so it is always
// cancelled here.
const LSystemExpansion kDragon30{{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}}, 30};

// The window shown on the offscreen screen, its file dialogs answered by the
// test, its examples taken from the test's own (empty) folder.
class WindowSystem : public testing::Test {
 protected:
  // An ASSERT that fails here makes gtest skip the test's body, so the tests may take a shown and
  // active window for granted.
  void SetUp() override {
    // Stands in for the file dialog, which would otherwise wait for a person. Answer is read at
    // the moment of the question, so a test can change it between two shortcuts, and an empty
    // Answer means the dialog was cancelled.
    Form1.Files()->Choose = [this](const FileQuestion& question) {
      Asked.push_back(question);
      return Answer;
    };
    // Set before a dialog is opened, so that the examples offered are those the test wrote and not
    // whatever is installed on the machine.
    Form1.Systems()->ExamplesFolder = Q(Examples.Path());
    Form1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form1));
    Form1.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form1));
  }

  // Clears first because keyClicks inserts at the cursor. keyClicks knows only ASCII, so tests
  // that need Cyrillic in a field call SetText instead.
  static void Type(CommandField* field, const std::string& text) {
    field->Clear();
    QTest::keyClicks(field, Q(text));
  }

  // Presses a shortcut with the focus in `focus` (the window made active
  // first: a closed box leaves none active).
  void PressKeys(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    Form1.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Form1));
    // Comes after the wait: in a window that is not active, setFocus only notes the widget for
    // later, and the shortcut would be looked up without the focus the test means to try.
    focus->setFocus();
    QTest::keyClick(focus, key, modifiers);
  }

  // Makes `window` the active one, as a person meets it, so that keys reach
  // its shortcuts. The window before it may take the activation back a
  // little later on the offscreen platform, so it is asked again until it
  // holds.
  static bool Activate(QWidget& window) {
    // A successful wait is not enough, since the activation can be lost again just after it. The
    // 20 ms pause lets that happen before activeWindow is asked, and that answer alone decides.
    // After five failed tries the caller gets false.
    for (int tries = 0; tries < 5; ++tries) {
      window.activateWindow();
      if (QTest::qWaitForWindowActive(&window)) QTest::qWait(20);
      if (QApplication::activeWindow() == &window) return true;
    }
    return false;
  }

  // Runs `act`, which should open the L-system dialog, and hands it to
  // `handle`, which must close it. Returns whether it opened.
  static bool WithDialog(const std::function<void()>& act,
                         const std::function<void(LSystemDialog&)>& handle) {
    // The dialog's own loop keeps `act` from returning until the handler has closed it, so checks
    // placed after a WithDialog call see the window as the closing left it. A false result is
    // itself expected where the dialog must not open.
    return HandleModalDuring<LSystemDialog>(act, [&](LSystemDialog& dialog) {
      EXPECT_TRUE(Activate(dialog));
      handle(dialog);
      // A handler that failed to close it must not leave the test waiting.
      if (dialog.isVisible()) {
        // An ASSERT that fails in a handler returns from that lambda alone and may skip its accept
        // or reject, which is how the dialog can still be open here. It is rejected rather than
        // accepted, so that half-entered values do not reach the window.
        ADD_FAILURE() << "the dialog stayed open";
        dialog.reject();
      }
    });
  }

  // Clicks "Выполнить" on the dragon of 30 rounds, which runs for far
  // longer than any test waits.
  void StartDragon30() {
    Type(Form1.Ahead, "0.01");
    Type(Form1.Right, "90");
    Form1.Algo->SetSystem(kDragon30);
    QTest::mouseClick(Form1.Button5, Qt::LeftButton);
    // The click must return with the work still going on, or callers would have nothing to cancel.
    // This ASSERT leaves only the helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(Form1.Busy());
  }

  // The order is the status bar's: X, Y and the heading D come first, and tests index them as 0, 1
  // and 2.
  std::vector<std::string> ShownPanels() const {
    std::vector<std::string> texts;
    for (int i = 0; i < kPanelCount; ++i)
      texts.push_back(Form1.StatusBar1->PanelText(i).toStdString());
    return texts;
  }

  TForm1 Form1;
  TempDir Dir;
  // Kept apart from Dir, so that a test can tell the folder a preset came from and the folder a
  // person chose.
  TempDir Examples;
  // Questions in the order they were asked. It grows through the whole test, so a test that counts
  // the questions of one pass clears it first.
  std::vector<FileQuestion> Asked;
  // Stays in force for later questions until it is changed.
  QString Answer;
};

// ---------------------------------------------------------------------------
// The run against the renderer's.

struct RunCase {
  // Appears in the failure trace and has no part in the run.
  const char* Name;
  // The step and the angle are kept as text because the window has them typed and the renderer
  // gets them as arguments: both sides then parse the same characters, "1e308" included.
  const char* Ahead;
  const char* Right;
  LSystemExpansion Expansion;
};

// The renderer's command line for a case, each run pressed `runs` times.
std::vector<std::string> RendererArguments(const RunCase& c, int runs) {
  // For the dragon and two runs this gives --ahead 5 --right 90 --axiom FX --rule X=X+YF+ --rule
  // Y=-FX-Y --iterations 10 run run.
  std::vector<std::string> args = {"--ahead", c.Ahead,   "--right",
                                   c.Right,   "--axiom", c.Expansion.System.Axiom};
  for (const LSystemRule& rule : c.Expansion.System.Rules) {
    args.push_back("--rule");
    // The symbol is made a string first, since adding a char to a literal would move a pointer
    // instead of joining text. A rule that erases its symbol comes out as "X=", with nothing after
    // the sign.
    args.push_back(std::string(1, rule.Symbol) + "=" + rule.Replacement);
  }
  args.push_back("--iterations");
  args.push_back(std::to_string(c.Expansion.Rounds));
  for (int i = 0; i < runs; ++i) args.push_back("run");
  return args;
}

// What the renderer's own parsing and running of `args` leave: the form and
// the reports it would print.
struct RendererRun {
  // Holds the pixels that the expected picture points into, so it must live until the pictures
  // have been compared.
  std::unique_ptr<Form> Drawn;
  // Empty when no run was refused. Otherwise its entries must match, word for word and in order,
  // the error boxes the window shows.
  std::vector<std::string> Reports;
};

RendererRun RunRenderer(const std::vector<std::string>& args) {
  // The views borrow the bytes of `args` and copy nothing. The caller's vector outlives this call,
  // so they stay valid through the parsing.
  const std::vector<std::string_view> views(args.begin(), args.end());
  ParsedArguments parsed = ParseRenderArguments(views);
  // The message is dereferenced only when the check fails, because gtest evaluates what is
  // streamed after an assertion only then. With no usage error there would be nothing to
  // dereference.
  EXPECT_FALSE(parsed.UsageError) << *parsed.UsageError;
  LoadedActions loaded = LoadActions(std::move(parsed.Request.Actions));
  EXPECT_FALSE(loaded.Error);
  RendererRun run{std::make_unique<Form>(parsed.Request.Client), {}};
  run.Reports = RunActions(*run.Drawn, std::move(loaded.Actions));
  return run;
}

// Random systems over the commands, two letters that only rewrite, and a
// byte the turtle ignores; rules may erase.
std::vector<RunCase> RandomCases() {
  // The seed is fixed and the numbers are cut down with % rather than by a standard distribution:
  // the standard fixes what mt19937 yields but not what distributions make of it, so the cases are
  // the same with every library.
  std::mt19937 random(20261216);
  // F stands twice among the nine characters, so it is drawn two times in nine and more of the
  // systems draw something.
  const std::string alphabet = "FF+-[]XYz";
  const auto text = [&](std::size_t most) {
    std::string t;
    // The length runs from 0 to `most` inclusive. An empty axiom and an empty replacement are
    // therefore among the possible cases, the latter being a rule that erases its symbol.
    for (std::size_t n = random() % (most + 1); n > 0; --n)
      t += alphabet[random() % alphabet.size()];
    return t;
  };
  std::vector<RunCase> cases;
  for (int i = 0; i < 12; ++i) {
    LSystemExpansion e;
    e.System.Axiom = text(6);
    for (const char symbol : std::string("FXY")) {
      // About one symbol in three gets no rule and stays as it is through the rounds.
      if (random() % 3 != 0) e.System.Rules.push_back({symbol, text(7)});
    }
    // From 0 to 8 rounds. With an axiom of at most 6 symbols and replacements of at most 7, the
    // text cannot pass 6 * 7^8, about 35 million commands, which keeps a case within a test's
    // time.
    e.Rounds = static_cast<uint32_t>(random() % 9);
    cases.push_back({"random", (random() % 2) != 0 ? "7" : "-3.5",
                     (random() % 2) != 0 ? "90" : "25", std::move(e)});
  }
  return cases;
}

TEST_F(WindowSystem, RunIsTheRenderersStreamedRun) {
  // The named cases sit at edges. With no rounds the axiom runs as it stands and its rule is
  // unused; '[' doubled ten times makes 1024 saves in a row; two steps of 1e308 add up to more
  // than a double can hold; the bytes D0 96 mean nothing to the turtle and must pass without
  // effect.
  std::vector<RunCase> cases = {
      {"dragon", "5", "90", kDragon10},
      {"plant with branches", "2", "25", {{"X", {{'X', "F+[[X]-X]-F[-FX]+X"}, {'F', "FF"}}}, 4}},
      {"Koch", "3", "60", {{"F++F++F", {{'F', "F-F++F-F"}}}, 3}},
      {"erasing rule", "9", "45", {{"F[X]+F", {{'X', ""}, {'F', "FX-F"}}}, 5}},
      {"no rounds", "20", "120", {{"F+F+F", {{'F', "FF"}}}, 0}},
      {"off the surface and back", "150", "170", {{"F", {{'F', "F+F"}}}, 5}},
      {"too many saved states", "1", "1", {{"F[", {{'[', "[["}}}, 10}},
      {"a step that overflows", "1e308", "0", {{"F", {{'F', "FF"}}}, 2}},
      {"ignored bytes", "4", "30", {{"F\xd0\x96z", {{'z', "F+z"}}}, 6}},
  };
  for (RunCase& c : RandomCases()) cases.push_back(std::move(c));

  for (const RunCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + ": " + c.Expansion.System.Axiom + ", " +
                 std::to_string(c.Expansion.Rounds) + " rounds");
    // Twice, so that the second run starts where the first left the turtle.
    const RendererRun rendered = RunRenderer(RendererArguments(c, 2));

    Form1.Button4->click();  // "Очистить", as a fresh renderer starts
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form1.Busy(); }));
    Type(Form1.Ahead, c.Ahead);
    Type(Form1.Right, c.Right);
    Form1.Algo->SetSystem(c.Expansion);
    std::vector<std::string> reports;
    // Two clicks answer the two "run" actions given to the renderer, so panels, picture and
    // reports are compared after the same amount of work.
    for (int run = 0; run < 2; ++run) {
      const SeenBox box =
          CloseErrorBoxDuring([&] { ASSERT_TRUE(ClickAndWait(Form1, Form1.Button5)); });
      // A run that is refused is not a failure here. Its message is collected, and the renderer
      // must have reported the same one.
      if (box.Shown) reports.push_back(box.Text);
    }

    EXPECT_EQ(reports, rendered.Reports);
    const PanelTexts panels = rendered.Drawn->Panels();
    EXPECT_EQ(ShownPanels(), std::vector<std::string>(panels.begin(), panels.end()));
    const QImage shown = Form1.Image1->Image();
    // This QImage wraps the renderer's pixels without copying them. QImage counts images of
    // different formats as unequal, so the window's image must be Grayscale8 as well for the
    // comparison to hold.
    const QImage expected(reinterpret_cast<const uchar*>(rendered.Drawn->Canvas().Bits()),
                          kSurfaceSize, kSurfaceSize, Surface::BytesPerLine(),
                          QImage::Format_Grayscale8);
    EXPECT_TRUE(shown == expected) << "the pictures differ";
    EXPECT_EQ(Form1.Algo->System() != nullptr, true) << "the run took the system out of the field";
  }
}

TEST_F(WindowSystem, TextInTheFieldRunsAsTextAgainAfterASystem) {
  Type(Form1.Ahead, "10");
  Type(Form1.Right, "90");
  Form1.Algo->SetSystem(kDragon10);
  ASSERT_TRUE(ClickAndWait(Form1, Form1.Button5));
  Form1.SetAlgoText("F");
  ASSERT_EQ(Form1.Algo->System(), nullptr);
  // Taken after the system's run, so that a difference later can come only from the text's run.
  const std::vector<std::string> before = ShownPanels();
  ASSERT_TRUE(ClickAndWait(Form1, Form1.Button5));
  EXPECT_EQ(Form1.Behaviour().Algo.System(), nullptr) << "the run walked the old system";
  // One F with a step of 10 changes X or Y, as the heading is a multiple of 90 degrees. Equal
  // panels would mean that nothing ran.
  EXPECT_NE(ShownPanels(), before) << "the text did not run";
}

TEST_F(WindowSystem, LongRunShowsProgressAndCancels) {
  ASSERT_NO_FATAL_FAILURE(StartDragon30());
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Form1.Progress() && Form1.Progress()->isVisible(); }, 20000));
  EXPECT_EQ(Form1.Progress()->labelText().toStdString(), "Выполняю…");
  // The progress dialog is cancelled through its button, as a person would do it. The wait before
  // this line matters, because Progress() can be null until the dialog exists.
  QTest::mouseClick(Form1.Progress()->findChild<QPushButton*>(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Form1.Busy(); }, 20000));
  EXPECT_NE(Form1.Algo->System(), nullptr);
}

// ---------------------------------------------------------------------------
// The dialog.

TEST_F(WindowSystem, CtrlLOpensTheDialogOnTheFieldsSystemAndOkPutsItsChoiceBack) {
  Type(Form1.Ahead, "3");
  Type(Form1.Right, "90");
  Form1.Algo->SetSystem(kDragon10);
  // The shortcut must work from a number field, from the command field and from a button, since
  // text fields take many keys for themselves.
  for (QWidget* focus : std::initializer_list<QWidget*>{Form1.Ahead, Form1.Algo, Form1.Button5}) {
    SCOPED_TRACE(focus->objectName().toStdString());
    // Stays empty if the handler never ran, so a dialog that did not open cannot be mistaken for
    // one that held default values.
    std::optional<LSystemChoice> started;
    ASSERT_TRUE(WithDialog([&] { PressKeys(focus, Qt::Key_L, Qt::ControlModifier); },
                           [&](LSystemDialog& dialog) {
                             started = dialog.Choice();
                             // Rejecting leaves the window's system alone, so the next pass starts
                             // from the same fields.
                             dialog.reject();
                           }));
    ASSERT_TRUE(started);
    EXPECT_EQ(*started, (LSystemChoice{kDragon10, QStringLiteral("3"), QStringLiteral("90")}));
  }

  // Typed as a person would, accepted with Ctrl+Return.
  ASSERT_TRUE(WithDialog([&] { PressKeys(Form1.Algo, Qt::Key_L, Qt::ControlModifier); },
                         [&](LSystemDialog& dialog) {
                           dialog.Axiom->clear();
                           QTest::keyClicks(dialog.Axiom, QStringLiteral("F++F++F"));
                           dialog.Rules->clear();
                           QTest::keyClicks(dialog.Rules, QStringLiteral("F=F-F++F-F"));
                           dialog.Rounds->setText(QStringLiteral("4"));
                           EXPECT_EQ(dialog.Mistake->text().toStdString(), "");
                           ASSERT_TRUE(Activate(dialog));
                           dialog.Rounds->setFocus();
                           QTest::keyClick(dialog.Rounds, Qt::Key_Return, Qt::ControlModifier);
                         }));
  ASSERT_NE(Form1.Algo->System(), nullptr);
  EXPECT_EQ(*Form1.Algo->System(), (LSystemExpansion{{"F++F++F", {{'F', "F-F++F-F"}}}, 4}));
  // The step and the angle were not touched in the dialog, so accepting it must leave their text
  // exactly as it was.
  EXPECT_EQ(Form1.Ahead->Text(), "3");
  EXPECT_EQ(Form1.Right->Text(), "90");

  // Escape changes nothing.
  ASSERT_TRUE(WithDialog([&] { PressKeys(Form1.Ahead, Qt::Key_L, Qt::ControlModifier); },
                         [&](LSystemDialog& dialog) {
                           dialog.Rounds->setText(QStringLiteral("1"));
                           ASSERT_TRUE(Activate(dialog));
                           dialog.Rounds->setFocus();
                           QTest::keyClick(dialog.Rounds, Qt::Key_Escape);
                         }));
  // The 1 typed before Escape must be lost, leaving the 4 rounds accepted earlier.
  EXPECT_EQ(Form1.Algo->System()->Rounds, 4u);
}

TEST_F(WindowSystem, StepAndAngleTypedInTheDialogAreTypedIntoTheWindow) {
  Type(Form1.Ahead, "3");
  Type(Form1.Right, "45");
  Form1.Algo->SetSystem(kDragon10);
  ASSERT_TRUE(WithDialog([&] { PressKeys(Form1.Algo, Qt::Key_L, Qt::ControlModifier); },
                         [&](LSystemDialog& dialog) {
                           EXPECT_EQ(dialog.Step->text().toStdString(), "3");
                           EXPECT_EQ(dialog.Angle->text().toStdString(), "45");
                           dialog.Step->setFocus();
                           // Selecting everything makes the typed text replace the 3. Without it
                           // the digits would be added to what the field shows.
                           dialog.Step->selectAll();
                           QTest::keyClicks(dialog.Step, "0.5");
                           dialog.Angle->setFocus();
                           dialog.Angle->selectAll();
                           QTest::keyClicks(dialog.Angle, "90");
                           QTest::keyClick(dialog.Angle, Qt::Key_Return, Qt::ControlModifier);
                         }));
  EXPECT_EQ(Form1.Ahead->Text(), "0.5");
  EXPECT_EQ(Form1.Right->Text(), "90");
  ASSERT_NE(Form1.Algo->System(), nullptr);
  EXPECT_EQ(*Form1.Algo->System(), kDragon10);
}

TEST_F(WindowSystem, StepAndAngleFromAFileOpenedInTheDialogAreTyped) {
  Type(Form1.Ahead, "3");
  Type(Form1.Right, "45");
  const std::string path = Dir.Write(
      "d.lsys", "axiom FX\nrule X=X+YF+\nrule Y=-FX-Y\niterations 10\nahead 2.5\nright 90\n");
  ASSERT_TRUE(WithDialog([&] { PressKeys(Form1.Ahead, Qt::Key_L, Qt::ControlModifier); },
                         [&](LSystemDialog& dialog) {
                           // If the file does not open, this ASSERT returns before accept,
                           // WithDialog rejects the dialog, and the checks below fail on the old
                           // values.
                           ASSERT_TRUE(dialog.OpenFrom(Q(path)));
                           dialog.accept();
                         }));
  ASSERT_NE(Form1.Algo->System(), nullptr);
  EXPECT_EQ(*Form1.Algo->System(), kDragon10);
  EXPECT_EQ(Form1.Ahead->Text(), "2.5");
  EXPECT_EQ(Form1.Right->Text(), "90");
  EXPECT_EQ(Form1.Files()->LastFolder(), Q(Dir.Path())) << "the folder is shared";
}

// A preset comes from the examples' folder, which an installed program
// cannot write to: the file dialogs go on proposing the folder the person
// chose last, or the first one.
TEST_F(WindowSystem, PresetLeavesTheFoldersTheDialogsPropose) {
  Examples.Write("dragon.lsys",
                 "# Кривая дракона (Heighway's dragon)\n"
                 "axiom FX\nrule X=X+YF+\nrule Y=-FX-Y\niterations 10\nahead 2\nright 90\n");
  const QString first = Form1.Files()->LastFolder();
  // A precondition: if the first proposed folder were the examples' folder, the checks below could
  // not tell whether the preset had changed it.
  ASSERT_NE(first, Q(Examples.Path()));
  // The first pass expects the starting folder. Its picture is then saved into Dir, so the second
  // pass expects Dir, and the preset must leave that choice alone too.
  for (const QString& expected : {first, Q(Dir.Path())}) {
    SCOPED_TRACE(expected.toStdString());
    ASSERT_TRUE(WithDialog([&] { PressKeys(Form1.Algo, Qt::Key_L, Qt::ControlModifier); },
                           [&](LSystemDialog& dialog) {
                             dialog.Examples->setFocus();
                             QTest::keyClick(dialog.Examples, Qt::Key_Down);
                             // Shows that the Down key loaded the example. In the first pass the
                             // command field was empty, so FX can have come only from the file.
                             EXPECT_EQ(dialog.Axiom->text().toStdString(), "FX");
                             dialog.accept();
                           }));
    ASSERT_NE(Form1.Algo->System(), nullptr);
    EXPECT_EQ(Form1.Files()->LastFolder(), expected);
    // The count of two questions below is for one pass, so those of the pass before are dropped.
    Asked.clear();
    Answer = Q(Dir.File("рисунок.png"));
    PressKeys(Form1.Ahead, Qt::Key_S, Qt::ControlModifier);
    Answer.clear();  // the person changes their mind
    PressKeys(Form1.Ahead, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[0].Proposed, QDir(expected).filePath(QStringLiteral("рисунок.png")));
    // The picture saved into Dir makes it the folder proposed from then on.
    EXPECT_EQ(Asked[1].Proposed, Q(Dir.Path()));
  }
}

// The entries on the two context menus, as "caption shortcut".
std::vector<std::string> MenuEntries(const QList<QAction*>& actions) {
  // An entry reads like "L-система… Ctrl+L". toString gives the portable form of the shortcut by
  // default, so the text does not depend on the system's language. Separators carry no caption and
  // are left out.
  std::vector<std::string> entries;
  for (const QAction* action : actions) {
    if (action->isSeparator()) continue;
    entries.push_back(action->text().toStdString() + " " +
                      action->shortcut().toString().toStdString());
  }
  return entries;
}

// Opens `field`'s context menu and returns it, shown.
QMenu* OpenFieldMenu(CommandField* field) {
  // The event is sent straight to the field, and the menu is then looked up among the field's
  // children by its object name. The result is null when the field made no such menu, so callers
  // check it before use.
  QContextMenuEvent event(QContextMenuEvent::Mouse, field->rect().center(),
                          field->mapToGlobal(field->rect().center()));
  QApplication::sendEvent(field, &event);
  return field->findChild<QMenu*>(QStringLiteral("CommandFieldMenu"));
}

TEST_F(WindowSystem, ContextMenusOfTheSurfaceAndTheCommandFieldOpenTheDialog) {
  const std::vector<std::string> surface = MenuEntries(Form1.Image1->actions());
  // Must stop the test here, because back() on an empty vector is undefined.
  ASSERT_FALSE(surface.empty());
  EXPECT_EQ(surface.back(), "L-система… Ctrl+L");
  ASSERT_TRUE(WithDialog([&] { Form1.Systems()->Action->trigger(); },
                         [](LSystemDialog& dialog) { dialog.reject(); }));

  QMenu* menu = OpenFieldMenu(Form1.Algo);
  ASSERT_NE(menu, nullptr);
  QAction* entry = nullptr;
  for (QAction* action : menu->actions()) {
    // Only the beginning is compared, so whatever the menu appends to the caption does not matter.
    if (action->text().startsWith(QStringLiteral("L-система…"))) entry = action;
  }
  ASSERT_NE(entry, nullptr) << "the command field's menu has no entry";
  EXPECT_TRUE(entry->isEnabled());
  ASSERT_TRUE(
      WithDialog([&] { entry->trigger(); }, [](LSystemDialog& dialog) { dialog.reject(); }));
  // Closed before the next menu opens, since an open popup takes the mouse and the keyboard.
  menu->close();

  QMenu* stepMenu = OpenFieldMenu(Form1.Ahead);
  ASSERT_NE(stepMenu, nullptr);
  for (QAction* action : stepMenu->actions()) {
    EXPECT_FALSE(action->text().startsWith(QStringLiteral("L-система")))
        << "the step field offers it";
  }
  stepMenu->close();
}

TEST_F(WindowSystem, DialogDoesNotOpenWhileAClickWorks) {
  ASSERT_NO_FATAL_FAILURE(StartDragon30());
  EXPECT_FALSE(Form1.Systems()->Action->isEnabled());
  // The handler is there for the failing case: should the dialog open after all, it is closed at
  // once and the test does not hang.
  EXPECT_FALSE(WithDialog([&] { QTest::keyClick(&Form1, Qt::Key_L, Qt::ControlModifier); },
                          [](LSystemDialog& dialog) { dialog.reject(); }));
  // Emitting the field's signal goes round the disabled action, so this shows that the window
  // refuses for itself and does not rely on the greyed entry.
  EXPECT_FALSE(WithDialog([&] { emit Form1.Algo->SystemAsked(); },
                          [](LSystemDialog& dialog) { dialog.reject(); }));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Form1.Progress() && Form1.Progress()->isVisible(); }, 20000));
  Form1.Progress()->findChild<QPushButton*>()->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Form1.Busy(); }, 20000));
  EXPECT_TRUE(Form1.Systems()->Action->isEnabled());
}

// ---------------------------------------------------------------------------
// "Подобрать шаг".

TEST_F(WindowSystem, FitTypesTheStepThatFitsFromWhereTheTurtleStands) {
  // The turtle moved off the centre first, so a fit from the centre differs.
  Type(Form1.Ahead, "120");
  ASSERT_TRUE(ClickAndWait(Form1, Form1.Button1));
  Type(Form1.Right, "90");
  // Read before the dialog opens. It is both the start of the expected fit and the position the
  // turtle must still have afterwards.
  const TTurtleState start = Form1.Behaviour().Engine().State();
  const StepFit expected = FitStep(start, 90, kDragon10);
  ASSERT_EQ(expected.Outcome, StepFitOutcome::Found);
  // Guards the test itself: if a fit from the centre gave the same text, a dialog that ignored the
  // turtle's position would pass unnoticed.
  ASSERT_NE(expected.StepText, FitStep(TTurtleState{}, 90, kDragon10).StepText);

  Form1.Algo->SetSystem(kDragon10);
  ASSERT_TRUE(WithDialog([&] { PressKeys(Form1.Algo, Qt::Key_L, Qt::ControlModifier); },
                         [&](LSystemDialog& dialog) {
                           // The centred fit is on by default and would choose its own start.
                           // Switched off, the fit must begin where the turtle stands.
                           dialog.Centred->setChecked(false);
                           dialog.FitButton->click();
                           EXPECT_EQ(dialog.Step->text().toStdString(), expected.StepText);
                           dialog.accept();
                         }));
  EXPECT_EQ(Form1.Ahead->Text(), expected.StepText);
  EXPECT_TRUE(StepFits(start, 90, expected.Step, kDragon10));
  EXPECT_EQ(Form1.Behaviour().Engine().State().X, start.X) << "the turtle stays";
  EXPECT_EQ(Form1.Behaviour().Engine().State().Y, start.Y);
}

TEST_F(WindowSystem, CentredFitTypesTheStepAndSetsTheTurtleDownForTheRunToFillTheSurface) {
  // The turtle walked off the centre, turned, and saved a state first: a
  // centred fit takes its heading only, and OK keeps the heading and the
  // saved state.
  Type(Form1.Ahead, "120");
  Type(Form1.Right, "90");
  ASSERT_TRUE(ClickAndWait(Form1, Form1.Button1));
  ASSERT_TRUE(ClickAndWait(Form1, Form1.Button2));
  Form1.Algo->SetText("[");
  ASSERT_TRUE(ClickAndWait(Form1, Form1.Button5));
  const TTurtleState before = Form1.Behaviour().Engine().State();
  // Turning right lowers the heading, so 90 to the right of 0 is -90. A heading other than 0 is
  // needed to show that the fit takes it over and OK keeps it.
  ASSERT_EQ(before.D, -90);
  ASSERT_EQ(Form1.Behaviour().Engine().SavedCount(), 1);
  // A copy, since Bits() points at the live canvas: comparing the pointer's bytes with themselves
  // later would prove nothing.
  const std::vector<uint8_t> pixels(Form1.Behaviour().Canvas().Bits(),
                                    Form1.Behaviour().Canvas().Bits() + kSurfaceSize * kSurfaceSize);

  ExpansionSource commands(kDragon10);
  const StepFit expected = FitStep(before, 90, commands, FitPlace::Centred,
                                   {kSurfaceSize, kSurfaceSize, kSurfaceFitMargin});
  ASSERT_EQ(expected.Outcome, StepFitOutcome::Found);
  ASSERT_TRUE(expected.Start);

  Form1.Algo->SetSystem(kDragon10);
  ASSERT_TRUE(WithDialog([&] { PressKeys(Form1.Algo, Qt::Key_L, Qt::ControlModifier); },
                         [&](LSystemDialog& dialog) {
                           EXPECT_TRUE(dialog.Centred->isChecked()) << "on by default";
                           dialog.FitButton->click();
                           EXPECT_EQ(dialog.Step->text().toStdString(), expected.StepText);
                           // Nothing moves before OK.
                           EXPECT_EQ(Form1.Behaviour().Engine().State().X, before.X);
                           dialog.accept();
                         }));
  EXPECT_EQ(Form1.Ahead->Text(), expected.StepText);
  const TTurtleState after = Form1.Behaviour().Engine().State();
  EXPECT_EQ(after.X, expected.Start->X);
  EXPECT_EQ(after.Y, expected.Start->Y);
  EXPECT_EQ(after.D, before.D) << "the heading stays";
  EXPECT_EQ(Form1.Behaviour().Engine().SavedCount(), 1) << "the saved state stays";
  EXPECT_EQ(ShownPanels()[0], "X=" + FormatNumber(expected.Start->X));
  EXPECT_EQ(ShownPanels()[1], "Y=" + FormatNumber(expected.Start->Y));
  EXPECT_EQ(ShownPanels()[2], "D=-90");
  // The turtle's origin is pixel (200, 200), and rows grow downwards while Y grows upwards. The
  // casts drop the fraction towards zero: X = 37.6 and Y = -12.3 would give pixel (237, 212).
  EXPECT_EQ(Form1.Behaviour().Canvas().CurrentPoint(),
            (PixelPoint{200 + static_cast<int64_t>(after.X), 200 - static_cast<int64_t>(after.Y)}))
      << "the next line starts there";
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), Form1.Behaviour().Canvas().Bits()))
      << "setting the turtle down draws nothing";

  // "Очистить", then the run from the fitted start fills the surface within
  // the margins: here the turtle is reset, so the fit is made again from the
  // centre's heading, 0, and its start typed by OK.
  ASSERT_TRUE(ClickAndWait(Form1, Form1.Button4));
  ASSERT_TRUE(WithDialog([&] { PressKeys(Form1.Algo, Qt::Key_L, Qt::ControlModifier); },
                         [&](LSystemDialog& dialog) {
                           dialog.FitButton->click();
                           dialog.accept();
                         }));
  ASSERT_TRUE(ClickAndWait(Form1, Form1.Button5));
  const Surface& canvas = Form1.Behaviour().Canvas();
  // Each bound starts beyond the opposite edge, so the first black pixel found sets all four.
  int left = kSurfaceSize, right = -1, top = kSurfaceSize, bottom = -1;
  // Row 0 and column 0 hold the reset's outline.
  for (int y = 1; y < kSurfaceSize; ++y) {
    for (int x = 1; x < kSurfaceSize; ++x) {
      if (canvas.At(x, y) != kBlack) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  // The surface's pixels run from 0 to 399. A margin of 8 on each side leaves 8 to 391, which is
  // 384 pixels.
  EXPECT_GE(left, 8);
  EXPECT_LE(right, 391);
  EXPECT_GE(top, 8);
  EXPECT_LE(bottom, 391);
  // A drawing in the middle has bounds that add up to 399, as 8 and 391 do, or 20 and 379. A
  // difference of 2 allows the whole drawing to sit one pixel off.
  EXPECT_LE(std::abs(left + right - 399), 2) << left << " to " << right;
  EXPECT_LE(std::abs(top + bottom - 399), 2) << top << " to " << bottom;
  // The longer side must cover at least 345 of the 384 pixels, while the shorter may be anything.
  // This is also the check that fails on an empty canvas: with no black pixel the starting bounds
  // 400 and -1 add up to 399 and would pass for centred.
  EXPECT_GE(std::max(right - left + 1, bottom - top + 1), 384 * 9 / 10);
}

TEST_F(WindowSystem, LongFitShowsProgressOverTheDialogAndCancelsKeepingTheStep) {
  Type(Form1.Ahead, "7");
  Type(Form1.Right, "90");
  Form1.Algo->SetSystem(kDragon30);
  bool progressShown = false;
  ASSERT_TRUE(WithDialog([&] { PressKeys(Form1.Algo, Qt::Key_L, Qt::ControlModifier); },
                         [&](LSystemDialog& dialog) {
                           // Cancelled from inside the progress dialog's own wait.
                           QTimer watcher;
                           // FitButton->click() does not return while the fit works, so the
                           // cancelling has to come from a timer that the progress dialog's loop
                           // serves.
                           QObject::connect(&watcher, &QTimer::timeout, [&] {
                             QProgressDialog* progress = Form1.Progress();
                             // Ticks that come before the progress dialog exists, or after it is
                             // hidden, do nothing.
                             if (progress == nullptr || !progress->isVisible()) return;
                             // Recorded before the button is clicked, as the dialog may be gone
                             // afterwards. The parent is checked because a progress dialog
                             // belonging to the main window could end up behind the L-system
                             // dialog.
                             progressShown =
                                 progress->parentWidget() == &dialog &&
                                 progress->labelText() == QStringLiteral("Подбираю шаг…");
                             progress->findChild<QPushButton*>()->click();
                           });
                           watcher.start(20);
                           const SeenBox box =
                               CloseErrorBoxDuring([&] { dialog.FitButton->click(); });
                           watcher.stop();
                           // Cancelling is the person's own choice and no error, so no box may
                           // appear and the step keeps its 7.
                           EXPECT_FALSE(box.Shown) << box.Text;
                           EXPECT_EQ(dialog.Step->text().toStdString(), "7");
                           dialog.reject();
                         }));
  EXPECT_TRUE(progressShown);
  EXPECT_FALSE(Form1.Busy());
}

TEST_F(WindowSystem, FitWithoutAnAngleOrWithNothingToFitSaysWhy) {
  struct Case {
    const char* Right;
    LSystemExpansion Expansion;
    const char* Box;
    QMessageBox::Icon Icon;
  };
  // "влево" is not a number, so there is no angle to fit with. "+-X" has no F and no rule that
  // could make one, so three rounds leave it as it is and the turtle stays put whatever the step.
  const Case cases[] = {
      {"влево", kDragon10, "Чтобы подобрать шаг, в поле «Вправо» нужен угол.",
       QMessageBox::Critical},
      // News rather than a failure.
      {"90", {{"+-X", {}}, 3}, "Рисунок помещается с любым шагом: черепаха не сдвигается.",
       QMessageBox::Information},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Right);
    Form1.Right->SetText(c.Right);
    Form1.Algo->SetSystem(c.Expansion);
    // Declared outside the handler, so that the box can be checked once the dialog is closed.
    SeenBox box;
    ASSERT_TRUE(WithDialog([&] { PressKeys(Form1.Algo, Qt::Key_L, Qt::ControlModifier); },
                           [&](LSystemDialog& dialog) {
                             box = CloseErrorBoxDuring([&] { dialog.FitButton->click(); });
                             dialog.reject();
                           }));
    EXPECT_EQ(box.Text, c.Box);
    EXPECT_EQ(box.Icon, c.Icon);
  }
}

// ---------------------------------------------------------------------------
// System files opened and saved.

const std::string kDragonFile =
    "# the dragon\naxiom FX\nrule X=X+YF+\nrule Y=-FX-Y\niterations 10\nahead 2.5\nright 90\n";

enum class Way { CtrlO, DropOnWindow, DropOnField, StartFile };

TEST_F(WindowSystem, SystemFileOpensAsASystemEverywhere) {
  const std::map<Way, const char*> ways = {{Way::CtrlO, "Ctrl+O"},
                                           {Way::DropOnWindow, "a drop on the window"},
                                           {Way::DropOnField, "a drop on a field"},
                                           {Way::StartFile, "the start file"}};
  for (const auto& [way, name] : ways) {
    SCOPED_TRACE(name);
    // Each way gets its own window, so a system or a step left by the way before cannot pass for
    // one that was just opened.
    TForm1 window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The ways that should ask nothing get a cancelled answer, so an unexpected question cannot
    // hold up the test.
    window.Files()->Choose = [](const FileQuestion&) { return QString(); };
    window.Ahead->SetText("1");
    window.Algo->SetText("FFF");
    // Upper case too: the name decides, as "Рисунок.BMP" is a BMP.
    const std::string path = Dir.Write("дракон.LSYS", kDragonFile);
    switch (way) {
      case Way::CtrlO:
        window.Files()->Choose = [&](const FileQuestion&) { return Q(path); };
        window.Files()->OpenCommandsAction->trigger();
        break;
      case Way::DropOnWindow: DropFile(window.Image1, path); break;
      case Way::DropOnField: DropFile(window.Loop, path); break;
      case Way::StartFile: window.Files()->OpenAfterStart(Q(path)); break;
    }
    // Some ways finish only after control is back in the event loop, the start file among them, so
    // the system is waited for rather than expected at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Algo->System() != nullptr; }, 5000));
    EXPECT_EQ(*window.Algo->System(), kDragon10);
    EXPECT_EQ(window.Ahead->Text(), "2.5");
    EXPECT_EQ(window.Right->Text(), "90");
    // One of the drops lands on this very field. It must open the file and not leave the file's
    // path or text here.
    EXPECT_EQ(window.Loop->Text(), "");
  }
}

TEST_F(WindowSystem, BadSystemFileIsNamedWithItsLineAndChangesNothing) {
  // The third line has no '='. The "ahead 3" after it is well formed, and the step staying at 1
  // shows that nothing from a file with a mistake is applied.
  const std::string path = Dir.Write("bad.lsys", "axiom FX\nrule X=X+YF+\nrule Y\nahead 3\n");
  const QString shown = Q(path);
  Form1.Ahead->SetText("1");
  Form1.Algo->SetText("FFF");
  for (const bool atStart : {false, true}) {
    SCOPED_TRACE(atStart ? "the start file" : "Ctrl+O");
    // The 5000 ms cover the start file, whose opening may come after OpenAfterStart has returned,
    // and with it the error box.
    const SeenBox box = CloseErrorBoxDuring(
        [&] {
          if (atStart) {
            Form1.Files()->OpenAfterStart(shown);
          } else {
            Answer = shown;
            PressKeys(Form1.Ahead, Qt::Key_O, Qt::ControlModifier);
          }
        },
        5000);
    ASSERT_TRUE(box.Shown);
    EXPECT_EQ(box.Text, "Не удалось прочитать систему из файла «" + path +
                            "»: Строка 3: нужно «символ=замена».");
    EXPECT_EQ(Form1.Algo->System(), nullptr);
    EXPECT_EQ(Form1.Algo->Text(), "FFF");
    EXPECT_EQ(Form1.Ahead->Text(), "1");
  }
}

TEST_F(WindowSystem, FileWithoutStepOrAngleLeavesThoseFields) {
  Form1.Ahead->SetText("4");
  Form1.Right->SetText("30");
  ASSERT_TRUE(Form1.Files()->OpenCommandsFrom(Q(Dir.Write("k.lsys", "axiom F\nrule F=F+F\n"))));
  ASSERT_NE(Form1.Algo->System(), nullptr);
  // With no "iterations" line the system has 0 rounds, so the field holds the axiom as it stands.
  EXPECT_EQ(*Form1.Algo->System(), (LSystemExpansion{{"F", {{'F', "F+F"}}}, 0}));
  EXPECT_EQ(Form1.Ahead->Text(), "4");
  EXPECT_EQ(Form1.Right->Text(), "30");
}

TEST_F(WindowSystem, SavedCommandsAreTheExpansionByteForByte) {
  const LSystemExpansion plant{{"X", {{'X', "F+[[X]-X]-F[-FX]+X"}, {'F', "FF"}}}, 5};
  Form1.Algo->SetSystem(plant);
  Answer = Q(Dir.Write("команды.txt", "old"));
  PressKeys(Form1.Algo, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_TRUE(Asked[0].Filters.contains(QStringLiteral("Системы (*.lsys)")));
  // Compared with the text built whole in memory. EXPECT_TRUE is used so that a difference does
  // not print both long texts.
  EXPECT_TRUE(FileContent(Dir.File("команды.txt")) == Expand(plant.System, plant.Rounds));
  EXPECT_EQ(FolderNames(Dir.Path()), std::vector<std::string>{"команды.txt"});
}

TEST_F(WindowSystem, CancelledSaveLeavesTheOldFileAndNoTemporary) {
  Form1.Algo->SetSystem(kDragon30);
  const std::string path = Dir.Write("old.txt", "the old commands");
  bool progressShown = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    QProgressDialog* progress = Form1.Progress();
    if (progress == nullptr || !progress->isVisible()) return;
    // The label is read before the click that cancels, while the dialog is certain to be there. It
    // also tells this progress from that of a run or a fit.
    progressShown = progress->labelText() == QStringLiteral("Сохраняю команды…");
    progress->findChild<QPushButton*>()->click();
  });
  watcher.start(10);
  const SeenBox box =
      CloseErrorBoxDuring([&] { EXPECT_FALSE(Form1.Files()->SaveCommandsTo(Q(path))); });
  watcher.stop();
  EXPECT_TRUE(progressShown);
  EXPECT_FALSE(box.Shown) << box.Text;
  // The save had already begun when it was cancelled, so the old text must survive until a new
  // file is complete.
  EXPECT_EQ(FileContent(path), "the old commands");
  EXPECT_EQ(FolderNames(Dir.Path()), std::vector<std::string>{"old.txt"});
  EXPECT_FALSE(Form1.Busy());
}

TEST_F(WindowSystem, LsysNameSavesTheSystemFileWithTheStepAndAngle) {
  Form1.Ahead->SetText("0.01");
  Form1.Right->SetText("90");
  Form1.Algo->SetSystem(kDragon30);
  const std::string path = Dir.File("дракон.lsys");
  // The .lsys ending chooses the short system file over the expansion. That is why 30 rounds can
  // be saved here without a wait, where the .txt save of the same system has to be cancelled.
  ASSERT_TRUE(Form1.Files()->SaveCommandsTo(Q(path)));
  EXPECT_EQ(FileContent(path),
            "axiom FX\nrule X=X+YF+\nrule Y=-FX-Y\niterations 30\nahead 0.01\nright 90\n");
  // It opens back as the same system.
  Form1.Algo->SetText("F");
  ASSERT_TRUE(Form1.Files()->OpenCommandsFrom(Q(path)));
  ASSERT_NE(Form1.Algo->System(), nullptr);
  EXPECT_EQ(*Form1.Algo->System(), kDragon30);

  // A text is no system: refused, rather than written where it would not
  // open back.
  Form1.Algo->SetText("F+F");
  const SeenBox box =
      CloseErrorBoxDuring([&] { EXPECT_FALSE(Form1.Files()->SaveCommandsTo(Q(path))); });
  EXPECT_EQ(box.Text,
            "Не удалось сохранить систему в файл «" + path + "»: в поле команд нет L-системы.");
  // The refusal must come before the file is touched: the system saved earlier is still there in
  // full.
  EXPECT_EQ(FileContent(path),
            "axiom FX\nrule X=X+YF+\nrule Y=-FX-Y\niterations 30\nahead 0.01\nright 90\n");
}

}  // namespace
}  // namespace cherepakha
