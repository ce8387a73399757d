/*
 * Drives the L-system dialog with key presses, clicks and file dialogs, then checks its inputs,
 * its messages and the choice it hands back. The fixture's Start() supplies the dragon system, the
 * step, the angle and two temporary folders, and a test builds a dialog from that or lets
 * LSystemDialog::Ask show one modally. Ask and the file dialogs block until they are closed, so
 * the code that answers them is passed to HandleModalDuring and runs while they are up. Failures
 * come back as the text of an error box caught by CloseErrorBoxDuring.
 */
#include "LSystemDialog.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>

#include "ModalDialog.h"
#include "OffscreenApplication.h"
#include "SystemExamples.h"
#include "TempDir.h"
#include "TestFiles.h"

namespace cherepakha {
namespace {

// The initialiser is run for its effect: it sets the application up during static initialisation,
// before a test makes a widget. Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool kApplication = UseOffscreenApplication();

// Serves both as what the dialog starts with and as the choice expected back when nothing was
// changed, so changing it also changes the counts and texts expected below.
const LSystemExpansion kDragon{{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}}, 10};

// The dragon as the example files and the tests write it.
const std::string kDragonFile =
    "axiom FX\nrule X=X+YF+\nrule Y=-FX-Y\niterations 30\nahead 0.01\nright 90\n";

// A dialog for each test, with an examples folder of the test's own (empty
// unless the test writes to it) and the file dialogs opening in it.
class DialogTest : public ::testing::Test {
 protected:
  // With no `fit` the StepFinder is empty, and the dialog then shows its fit button disabled.
  LSystemDialogStart Start(StepFinder fit = {}) const {
    return {kDragon,        QStringLiteral("10"), QStringLiteral("45"),
            std::move(fit), Q(Dir.Path()),        Q(Examples.Path())};
  }

  // Shows `dialog` as the active window, as a person would meet it.
  static void Activate(QDialog& dialog) {
    dialog.show();
    dialog.activateWindow();
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // with an inactive window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }

  // Types `text` into `input` key by key; a letter beyond ASCII comes as the
  // text of a key the keyboard has no name for, as a layout sends it.
  static void TypeText(QWidget* input, const QString& text) {
    for (const QChar letter : text) {
      // Decides per QChar: "F" goes as an ordinary key click, while "Ж" (0x0416) takes the other
      // branch. A character made of two surrogates would arrive as two events.
      if (letter.unicode() < 0x80) {
        QTest::keyClick(input, letter.toLatin1());
      } else {
        QTest::sendKeyEvent(QTest::Click, input, Qt::Key_unknown, QString(letter), Qt::NoModifier);
      }
    }
  }

  // Types `rules` into the rules box as a person would, Return between lines.
  static void TypeRules(LSystemDialog& dialog, const std::string& rules) {
    dialog.Rules->clear();
    const QStringList lines = Q(rules).split(QLatin1Char('\n'));
    // Return goes before each line but the first, so the box ends up with exactly the line breaks
    // of `rules`. Empty `rules` split into one empty line, which types nothing and leaves the box
    // cleared.
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i != 0) QTest::keyClick(dialog.Rules, Qt::Key_Return);
      TypeText(dialog.Rules, lines[i]);
    }
  }

  // Types into every input of `dialog`.
  static void Type(LSystemDialog& dialog, const std::string& axiom, const std::string& rules,
                   int rounds) {
    dialog.Axiom->clear();
    TypeText(dialog.Axiom, Q(axiom));
    TypeRules(dialog, rules);
    // Selecting the old number makes the first digit typed replace it; otherwise the digits would
    // be added to what is there.
    dialog.Rounds->selectAll();
    QTest::keyClicks(dialog.Rounds, QString::number(rounds));
  }

  TempDir Dir;
  TempDir Examples;
};

TEST_F(DialogTest, StartsWithTheSystemAndTheStepAndAngleGiven) {
  LSystemDialog dialog(nullptr, Start());
  EXPECT_EQ(dialog.windowTitle().toStdString(), "L-система");
  EXPECT_EQ(dialog.Axiom->text().toStdString(), "FX");
  EXPECT_EQ(dialog.Rules->toPlainText().toStdString(), "X=X+YF+\nY=-FX-Y");
  EXPECT_EQ(dialog.Rounds->value(), 10);
  // The count takes in X and Y as well as the drawing commands. Each round turns every X or Y into
  // one X, one Y and three other symbols, so n rounds give 2^n letters and 1 + 3(2^n - 1) others:
  // for 10 rounds, 1024 + 3070 = 4094.
  EXPECT_EQ(dialog.Count->text().toStdString(), "4 094");  // 2^12 - 2
  EXPECT_EQ(dialog.Step->text().toStdString(), "10");
  EXPECT_EQ(dialog.Angle->text().toStdString(), "45");
  // The step and the angle are compared as the texts in their fields, not as numbers.
  EXPECT_EQ(dialog.Choice(), (LSystemChoice{kDragon, "10", "45"}));
  EXPECT_FALSE(dialog.FitButton->isEnabled()) << "no fit was given";
}

// What the dialog shows beside what is typed, and whether OK is available.
struct TypedCase {
  // Names the row in the trace of a failure.
  const char* What;
  std::string Axiom;
  std::string Rules;
  int Rounds;
  std::string Count;    // empty while a mistake stands
  std::string Mistake;  // empty when none
  int MarkedLine;       // the rule line marked, 0 for none
};

TEST_F(DialogTest, TypingShowsTheCountOrTheMistakeWhereItIs) {
  const std::vector<TypedCase> cases = {
      {"the dragon at 30 rounds", "FX", "X=X+YF+\nY=-FX-Y", 30, "4 294 967 294", "", 0},
      {"blank lines skipped", "F", "\n  \nF=F+F\n\n", 3, "15", "", 0},
      {"2^63 commands", "F", "F=FF", 63, "9 223 372 036 854 775 808", "", 0},
      {"past 2^64 - 1", "F", "F=FF", 64, "больше 18 446 744 073 709 551 615", "", 0},
      {"no rules, no rounds", "", "", 0, "0", "", 0},
      {"a rule without '='", "F", "F=F+F\n\nF", 2, "", "Строка 3: нужно «символ=замена»", 3},
      {"a symbol of two bytes", "F", "XY=F", 2, "", "Строка 1: символ «XY» длиннее одного байта",
       1},
      {"a symbol of one letter, two bytes", "F", "F=F\nЖ=F", 2, "",
       "Строка 2: символ «Ж» длиннее одного байта", 2},
  };
  // One dialog serves all rows, so Type has to empty each input first, and a row also shows that
  // nothing of the row before lingers.
  LSystemDialog dialog(nullptr, Start());
  for (const TypedCase& row : cases) {
    SCOPED_TRACE(row.What);
    Type(dialog, row.Axiom, row.Rules, row.Rounds);
    // Makes sure the spin box took the number as typed, such as 64, before the count that depends
    // on it is judged.
    EXPECT_EQ(dialog.Rounds->value(), row.Rounds);
    EXPECT_EQ(dialog.Count->text().toStdString(), row.Count);
    EXPECT_EQ(dialog.Mistake->text().toStdString(), row.Mistake);
    // OK, saving and Choice() stand or fall together: a mistake in the rules withholds all three.
    EXPECT_EQ(dialog.OkButton->isEnabled(), row.Mistake.empty());
    EXPECT_EQ(dialog.SaveButton->isEnabled(), row.Mistake.empty());
    EXPECT_EQ(dialog.Choice().has_value(), row.Mistake.empty());
    const QList<QTextEdit::ExtraSelection> marks = dialog.Rules->extraSelections();
    // Has to be an ASSERT, since marks[0] is read below and must exist.
    ASSERT_EQ(marks.size(), row.MarkedLine == 0 ? 0 : 1);
    if (row.MarkedLine != 0) {
      EXPECT_EQ(marks[0].cursor.blockNumber() + 1, row.MarkedLine);
    }
  }
}

TEST_F(DialogTest, MendingTheMistakeMakesOkAvailableAgain) {
  LSystemDialog dialog(nullptr, Start());
  Type(dialog, "F", "F=F+F\nG", 2);
  // Without the mistake in place first, the checks after the mending would prove nothing.
  ASSERT_FALSE(dialog.OkButton->isEnabled());
  QTest::keyClicks(dialog.Rules, "=F");  // the cursor is at the end of "G"
  EXPECT_TRUE(dialog.OkButton->isEnabled());
  EXPECT_EQ(dialog.Mistake->text().toStdString(), "");
  // Two rounds turn F into F+F and then F+F+F+F, four F and three pluses. The rule for G adds
  // nothing, as no G turns up.
  EXPECT_EQ(dialog.Count->text().toStdString(), "7");
  EXPECT_TRUE(dialog.Rules->extraSelections().isEmpty());
}

TEST_F(DialogTest, FocusStartsInTheAxiomAndTabGoesToRulesThenRounds) {
  LSystemDialog dialog(nullptr, Start());
  // The application reports a focus widget only while one of its windows is active, so the checks
  // below depend on this.
  Activate(dialog);
  EXPECT_EQ(QApplication::focusWidget(), dialog.Axiom);
  for (QWidget* next : std::vector<QWidget*>{dialog.Rules, dialog.Rounds}) {
    // The key goes to whichever widget holds the focus now, so the loop follows the real tab order
    // instead of assuming it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next)
        << QApplication::focusWidget()->metaObject()->className();
  }
  EXPECT_EQ(dialog.Rules->toPlainText().toStdString(), "X=X+YF+\nY=-FX-Y")
      << "Tab was typed into the rules";
  QTest::keyClick(dialog.Rounds, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), dialog.Rules);
}

TEST_F(DialogTest, ReturnInTheRulesStartsANewLine) {
  LSystemDialog dialog(nullptr, Start());
  Activate(dialog);
  dialog.Rules->setFocus();
  // Return splits the text where the cursor stands, and the text expected below has the new rule
  // last.
  dialog.Rules->moveCursor(QTextCursor::End);
  QTest::keyClick(dialog.Rules, Qt::Key_Return);
  QTest::keyClicks(dialog.Rules, "F=FF");
  // Return must not reach a default button, which would close the dialog.
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.Rules->toPlainText().toStdString(), "X=X+YF+\nY=-FX-Y\nF=FF");
}

// What Ask gave after `keys` were pressed in the input `field` of the
// dialog it showed; the dialog is cancelled by the test when the keys left
// it open.
struct Asked {
  // Empty when Ask came back without a choice, as it does after a cancel.
  std::optional<LSystemChoice> Choice;
  bool LeftOpen = false;
};

// The callbacks take the dialog as an argument because it does not exist until Ask shows it, and
// Ask returns only after it has closed.
Asked AskAndPress(LSystemDialogStart start, const std::function<QWidget*(LSystemDialog&)>& field,
                  const std::function<void(LSystemDialog&)>& before, Qt::Key key,
                  Qt::KeyboardModifiers modifiers) {
  Asked asked;
  const bool shown = HandleModalDuring<LSystemDialog>(
      [&] { asked.Choice = LSystemDialog::Ask(nullptr, std::move(start)); },
      [&](LSystemDialog& dialog) {
        dialog.activateWindow();
        (void)QTest::qWaitForWindowActive(&dialog);
        // Runs before the focus is set, because a click made in `before` may move the focus away
        // from the input under test.
        before(dialog);
        QWidget* input = field(dialog);
        input->setFocus();
        QTest::keyClick(input, key, modifiers);
        // A dialog still open here would keep Ask from returning, so it is noted and then
        // rejected. The choice is then empty, and LeftOpen is what tells this from a dialog that
        // the key itself cancelled.
        if (dialog.isVisible()) {
          asked.LeftOpen = true;
          dialog.reject();
        }
      });
  // EXPECT, as an ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(shown) << "no dialog";
  return asked;
}

TEST_F(DialogTest, CtrlReturnAcceptsFromEachInputAndEscapeCancels) {
  const std::vector<std::pair<const char*, std::function<QWidget*(LSystemDialog&)>>> fields = {
      {"Аксиома", [](LSystemDialog& d) -> QWidget* { return d.Axiom; }},
      {"Правила", [](LSystemDialog& d) -> QWidget* { return d.Rules; }},
      {"Шагов", [](LSystemDialog& d) -> QWidget* { return d.Rounds; }},
      {"Образец", [](LSystemDialog& d) -> QWidget* { return d.Examples; }},
  };
  // Must match what `edit` enters below; the step and the angle are left as Start() gave them.
  const LSystemExpansion edited{{"F", {{'F', "F+F"}}}, 7};
  const auto edit = [](LSystemDialog& dialog) {
    dialog.Axiom->setText("F");
    dialog.Rules->setPlainText("F=F+F");
    dialog.Rounds->setValue(7);
  };
  // A rule without "=" is a mistake, so this text alone is enough to block accepting.
  const auto mistake = [](LSystemDialog& dialog) { dialog.Rules->setPlainText("F"); };
  for (const auto& [name, field] : fields) {
    SCOPED_TRACE(name);
    // Qt has separate codes for the main Return key and for Enter on the keypad, and both have to
    // accept.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      const Asked accepted = AskAndPress(Start(), field, edit, key, Qt::ControlModifier);
      EXPECT_FALSE(accepted.LeftOpen);
      EXPECT_EQ(accepted.Choice, (LSystemChoice{edited, "10", "45"}));
    }
    const Asked refused = AskAndPress(Start(), field, mistake, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(refused.LeftOpen) << "accepted while a mistake stands";
    EXPECT_EQ(refused.Choice, std::nullopt);

    // The edits are made before Escape, so an empty result shows that they are dropped with the
    // dialog.
    const Asked cancelled = AskAndPress(Start(), field, edit, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(cancelled.LeftOpen);
    EXPECT_EQ(cancelled.Choice, std::nullopt);
  }
}

// Answers the file dialog that `act` opens with `path`, as if typed.
bool AnswerFileDialog(const std::function<void()>& act, const QString& path) {
  // `act` blocks while the file dialog is up; the second function answers it from inside. The
  // result is false when no file dialog appeared.
  return HandleModalDuring<QFileDialog>(act, [&](QFileDialog& dialog) {
    dialog.selectFile(path);
    // QFileDialog declares accept() protected, but it is public and virtual in QDialog, so the
    // call through the base still runs the override.
    static_cast<QDialog&>(dialog).accept();  // QFileDialog::accept, as the button does
  });
}

TEST_F(DialogTest, OpenedFileSavesBackByteForByteThroughTheFileDialogs) {
  const std::string opened = Dir.Write("дракон.lsys", kDragonFile);
  LSystemDialog dialog(nullptr, Start());
  Activate(dialog);
  ASSERT_TRUE(AnswerFileDialog([&] { dialog.OpenButton->click(); }, Q(opened)));
  EXPECT_EQ(dialog.Axiom->text().toStdString(), "FX");
  EXPECT_EQ(dialog.Rules->toPlainText().toStdString(), "X=X+YF+\nY=-FX-Y");
  EXPECT_EQ(dialog.Rounds->value(), 30);
  EXPECT_EQ(dialog.Step->text().toStdString(), "0.01");
  EXPECT_EQ(dialog.Angle->text().toStdString(), "90");

  // A name typed without ".lsys" gets it.
  ASSERT_TRUE(AnswerFileDialog([&] { dialog.SaveButton->click(); }, Q(Dir.File("копия"))));
  // Equality to the byte needs the saved file to keep the order axiom, rules, iterations, ahead,
  // right, and to write "0.01" as the text that was read.
  EXPECT_EQ(FileContent(Dir.File("копия.lsys")), kDragonFile);
  EXPECT_EQ(dialog.Folder().toStdString(), Dir.Path());
}

TEST_F(DialogTest, FileDialogsOpenInTheFolderGivenAndAreRussian) {
  LSystemDialog dialog(nullptr, Start());
  Activate(dialog);
  std::vector<std::string> seen;
  for (QPushButton* button : {dialog.OpenButton, dialog.SaveButton}) {
    // The result can be ignored: a dialog that did not appear leaves `seen` short, and the
    // comparison at the end fails.
    HandleModalDuring<QFileDialog>([&] { button->click(); },
                                   [&](QFileDialog& fileDialog) {
                                     seen.push_back(fileDialog.windowTitle().toStdString());
                                     seen.push_back(fileDialog.directory().path().toStdString());
                                     // Rejecting opens and saves nothing, so the second dialog
                                     // still starts in the folder given.
                                     fileDialog.reject();
                                   });
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Открыть систему", Dir.Path(), "Сохранить систему",
                                            Dir.Path()}));
}

TEST_F(DialogTest, OpeningAFileWithoutStepOrAngleKeepsThoseGiven) {
  LSystemDialog dialog(nullptr, Start());
  // The lines end in "\r\n", and the rule must come out as "F-F" with no "\r" left on it.
  ASSERT_TRUE(dialog.OpenFrom(Q(Dir.Write("a.lsys", "# Кривая\r\naxiom F\r\nrule F=F-F\r\n"))));
  // The number of rounds is not kept as the step and the angle are: without an "iterations" line
  // it becomes 0, not the 10 from before.
  EXPECT_EQ(dialog.Choice(), (LSystemChoice{{{"F", {{'F', "F-F"}}}, 0}, "10", "45"}));
}

// A file the dialog fails on, and the error box it shows.
struct FailureCase {
  const char* What;
  // Returns what OpenFrom or SaveTo returned, which must be false in each row.
  std::function<bool(LSystemDialog&, const TempDir&)> Act;
  std::string Box;  // with "%s" for the folder
};

TEST_F(DialogTest, FailuresAreNamedInTheErrorBoxAndChangeNothing) {
  const std::vector<FailureCase> cases = {
      {"a missing file",
       [](LSystemDialog& d, const TempDir& dir) { return d.OpenFrom(Q(dir.File("нет.lsys"))); },
       "Не удалось прочитать систему из файла «%s/нет.lsys»: No such file or directory."},
      {"a mistake on line 3",
       [](LSystemDialog& d, const TempDir& dir) {
         return d.OpenFrom(Q(dir.Write("b.lsys", "# b\naxiom F\nangle 90\n")));
       },
       "Не удалось прочитать систему из файла «%s/b.lsys»: Строка 3: нужно «axiom …», «rule …», "
       "«iterations …», «ahead …» или «right …»."},
      {"a file without an axiom",
       [](LSystemDialog& d, const TempDir& dir) {
         return d.OpenFrom(Q(dir.Write("c.lsys", "rule F=FF\n")));
       },
       "Не удалось прочитать систему из файла «%s/c.lsys»: Нет аксиомы: нужна строка «axiom …»."},
      {"a folder that is not there",
       [](LSystemDialog& d, const TempDir& dir) { return d.SaveTo(Q(dir.File("нет/a.lsys"))); },
       "Не удалось сохранить систему в файл «%s/нет/a.lsys»: No such file or directory."},
  };
  for (const FailureCase& row : cases) {
    SCOPED_TRACE(row.What);
    LSystemDialog dialog(nullptr, Start());
    // Starts as true so that an `Act` that never ran fails the check below.
    bool succeeded = true;
    const SeenBox box = CloseErrorBoxDuring([&] { succeeded = row.Act(dialog, Dir); });
    EXPECT_FALSE(succeeded);
    std::string expected = row.Box;
    // Each Box must contain "%s": otherwise find() gives npos and replace() throws.
    expected.replace(expected.find("%s"), 2, Dir.Path());
    EXPECT_EQ(box.Text, expected);
    EXPECT_EQ(box.Caption, "Cherepakha");
    EXPECT_EQ(dialog.Choice(), (LSystemChoice{kDragon, "10", "45"}));
  }
}

TEST_F(DialogTest, AStepThatCannotStandOnALineIsRefusedOnSaving) {
  LSystemDialogStart start = Start();
  // A "\r" before the line end is dropped on reading, as the test with "\r\n" lines shows, so a
  // step ending in one would not come back the same.
  start.Ahead = QStringLiteral("1\r");
  LSystemDialog dialog(nullptr, std::move(start));
  const SeenBox box = CloseErrorBoxDuring([&] { dialog.SaveTo(Q(Dir.File("a.lsys"))); });
  EXPECT_EQ(box.Text, "Не удалось сохранить систему в файл «" + Dir.File("a.lsys") +
                          "»: Шаг: значение, кончающееся возвратом каретки, не записать в файл "
                          "системы.");
  // The refusal must not leave an empty or partial file behind.
  EXPECT_EQ(FileContent(Dir.File("a.lsys")), "(missing)");
}

TEST_F(DialogTest, ExamplesAreListedByNameAndChoosingOneFillsTheInputs) {
  // The examples are written before the dialog is made, because the list is checked straight after
  // construction.
  Examples.Write("dragon.lsys", "# Кривая дракона\n" + kDragonFile);
  Examples.Write("levy.lsys", "axiom F\nrule F=+F--F+\niterations 12\nright 45\n");
  Examples.Write("notes.txt", "axiom F\n");
  LSystemDialog dialog(nullptr, Start());
  // Three files but two entries: notes.txt is passed over although its content is a system, as it
  // does not end in ".lsys".
  ASSERT_EQ(dialog.Examples->count(), 2);
  EXPECT_EQ(dialog.Examples->itemText(0).toStdString(), "Кривая дракона");
  EXPECT_EQ(dialog.Examples->itemText(1).toStdString(), "levy");
  // No example is selected at first, so the inputs still hold the system given and the first Down
  // picks entry 0.
  EXPECT_EQ(dialog.Examples->currentIndex(), -1);

  Activate(dialog);
  dialog.Examples->setFocus();
  QTest::keyClick(dialog.Examples, Qt::Key_Down);
  EXPECT_EQ(dialog.Choice(),
            (LSystemChoice{{{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}}, 30}, "0.01", "90"}));
  QTest::keyClick(dialog.Examples, Qt::Key_Down);
  EXPECT_EQ(dialog.Choice(), (LSystemChoice{{{"F", {{'F', "+F--F+"}}}, 12}, "0.01", "45"}))
      << "the step of the example before stays, as none is given";

  // A file opened instead is no longer the example the list shows.
  ASSERT_TRUE(
      AnswerFileDialog([&] { dialog.OpenButton->click(); }, Q(Dir.Write("a.lsys", "axiom F\n"))));
  EXPECT_EQ(dialog.Examples->currentIndex(), -1);
  EXPECT_EQ(dialog.Axiom->text().toStdString(), "F");
}

TEST_F(DialogTest, NoExamplesFolderLeavesTheListUnavailable) {
  LSystemDialogStart start = Start();
  // This folder is never created, unlike the fixture's own, which exists but is empty.
  start.ExamplesFolder = Q(Examples.File("нет"));
  LSystemDialog dialog(nullptr, std::move(start));
  EXPECT_EQ(dialog.Examples->count(), 0);
  EXPECT_FALSE(dialog.Examples->isEnabled());
}

TEST(SystemExamples, NameIsTheFirstCommentLineElseTheFileName) {
  // The space after "#" is optional and blanks around the name are trimmed. The fallback is the
  // file name without ".lsys".
  const struct {
    const char* FirstLine;
    const char* Name;
  } cases[] = {
      {"# Кривая дракона", "Кривая дракона"},
      {"#Снежинка Коха  ", "Снежинка Коха"},
      {"#", "plant"},        // an empty comment names nothing
      {"axiom F", "plant"},  // no comment
      {"", "plant"},         // an empty file
  };
  for (const auto& row : cases) {
    EXPECT_EQ(ExampleName(QByteArray(row.FirstLine), QStringLiteral("plant.lsys")).toStdString(),
              row.Name)
        << row.FirstLine;
  }
}

TEST_F(DialogTest, FitHandsItsStepBackWithOk) {
  std::vector<std::pair<LSystemExpansion, std::string>> calls;
  // The fit below captures this by reference, so changing it later changes the answer of every
  // copy of the function handed to Start().
  std::optional<FoundStep> answer = FoundStep{QStringLiteral("0.0123"), std::nullopt};
  const StepFinder fit = [&](const LSystemExpansion& expansion, const QString& right, FitPlace) {
    calls.emplace_back(expansion, right.toStdString());
    return answer;
  };
  const auto pressFit = [](LSystemDialog& dialog) {
    // Set before the click, so that the fit has to be given the 12 rounds now in the dialog and
    // not the 10 it started with.
    dialog.Rounds->setValue(12);
    ASSERT_TRUE(dialog.FitButton->isEnabled());
    dialog.FitButton->click();
  };
  Asked asked = AskAndPress(
      Start(fit), [](LSystemDialog& d) -> QWidget* { return d.Axiom; }, pressFit, Qt::Key_Return,
      Qt::ControlModifier);
  LSystemExpansion twelve = kDragon;
  twelve.Rounds = 12;
  EXPECT_EQ(asked.Choice, (LSystemChoice{twelve, "0.0123", "45"}));
  ASSERT_EQ(calls.size(), 1u);
  // The fit gets the system as edited and the angle as the text in its field.
  EXPECT_EQ(calls[0], std::make_pair(twelve, std::string("45")));

  // A fit that found nothing, or was cancelled, leaves the step.
  answer = std::nullopt;
  asked = AskAndPress(
      Start(fit), [](LSystemDialog& d) -> QWidget* { return d.Axiom; }, pressFit, Qt::Key_Return,
      Qt::ControlModifier);
  // The second dialog is a new one starting from "10", so the step fitted in the first does not
  // carry over.
  EXPECT_EQ(asked.Choice, (LSystemChoice{twelve, "10", "45"}));
  // Shows that the fit was asked again, so the step stayed because of its answer and not because
  // the click was lost.
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(DialogTest, FitIsUnavailableWhileAMistakeStands) {
  LSystemDialog dialog(nullptr, Start([](const LSystemExpansion&, const QString&, FitPlace) {
                         return std::optional<FoundStep>();
                       }));
  // A fit that would find nothing still makes the button available; only its absence or a mistake
  // disables it.
  EXPECT_TRUE(dialog.FitButton->isEnabled());
  dialog.Rules->setPlainText("F");
  EXPECT_FALSE(dialog.FitButton->isEnabled());
}

TEST_F(DialogTest, CentredIsOnAtFirstAndAsksTheFitWhereToPlaceTheDrawing) {
  std::vector<FitPlace> asked;
  // Gives a different step for each place, and a start only when centred, so the field and
  // FittedStart() show which one was asked for.
  const StepFinder fit = [&](const LSystemExpansion&, const QString&, FitPlace place) {
    asked.push_back(place);
    return place == FitPlace::Centred
               ? std::optional<FoundStep>(FoundStep{QStringLiteral("2.5"), FitStart{-120, 37}})
               : std::optional<FoundStep>(FoundStep{QStringLiteral("1.5"), std::nullopt});
  };
  LSystemDialog dialog(nullptr, Start(fit));
  EXPECT_EQ(dialog.Centred->text().toStdString(), "По центру");
  EXPECT_TRUE(dialog.Centred->isChecked());
  EXPECT_TRUE(dialog.Centred->isEnabled());
  EXPECT_FALSE(dialog.FittedStart()) << "no fit yet";

  dialog.FitButton->click();
  EXPECT_EQ(dialog.Step->text().toStdString(), "2.5");
  EXPECT_EQ(dialog.FittedStart(), (FitStart{-120, 37}));
  // Unchecked, the fit is from where the turtle stands, which has no start.
  QTest::mouseClick(dialog.Centred, Qt::LeftButton, {}, QPoint(2, dialog.Centred->height() / 2));
  // The click above aims two pixels from the left edge, at the box itself, since one in the middle
  // of a wide widget could fall beyond its text and toggle nothing.
  EXPECT_FALSE(dialog.Centred->isChecked());
  dialog.FitButton->click();
  EXPECT_EQ(dialog.Step->text().toStdString(), "1.5");
  EXPECT_FALSE(dialog.FittedStart());
  // One call for each click so far, in order; toggling the check box alone asks for no fit.
  EXPECT_EQ(asked, (std::vector<FitPlace>{FitPlace::Centred, FitPlace::FromTurtle}));

  // A system file's step replaces the fitted one, and the start with it; one
  // without a step keeps both.
  dialog.Centred->setChecked(true);
  // Fits again to get a start back, as the uncentred fit before it cleared the last one.
  dialog.FitButton->click();
  ASSERT_TRUE(dialog.FittedStart());
  ASSERT_TRUE(dialog.OpenFrom(Q(Dir.Write("no-step.lsys", "axiom F\nright 90\n"))));
  EXPECT_EQ(dialog.Step->text().toStdString(), "2.5");
  EXPECT_EQ(dialog.FittedStart(), (FitStart{-120, 37}));
  ASSERT_TRUE(dialog.OpenFrom(Q(Dir.Write("step.lsys", "axiom F\nahead 4\n"))));
  EXPECT_EQ(dialog.Step->text().toStdString(), "4");
  // The start was found for step 2.5 and would no longer centre a drawing made with step 4.
  EXPECT_FALSE(dialog.FittedStart());

  // Without a fit to ask, there is nothing to centre either.
  LSystemDialog without(nullptr, Start());
  EXPECT_FALSE(without.Centred->isEnabled());
}

}  // namespace
}  // namespace cherepakha
