/*
 * Presses the buttons of a form without a window and reads back its panels, pixels and turtle
 * state. A test sets the texts in Fields and the commands in Algo, calls Press, and tells two
 * kinds of failure apart: a refusal appears in the activity panel while Press returns nothing, and
 * an error comes back from Press as a report. State carries over from press to press until Clear,
 * so tests with several rows either clear between them or compare with panels taken just before.
 * The last tests check the command field as a source of commands and the wording of reports.
 */
#include "Form.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "SourceText.h"

namespace cherepakha {
namespace {

// Numbers are padded to three places, as in "X= 10", and wider ones such as -360 take the room
// they need.
const PanelTexts kStartPanels{"X=  0", "Y=  0", "D=  0", "Перо опущено", ""};

class FormTest : public ::testing::Test {
 protected:
  // The other panels are copied from the form itself, so a comparison with the result checks the
  // activity text and nothing else.
  PanelTexts PanelsWithActivity(const char* activity) const {
    PanelTexts panels = form.Panels();
    panels[kActivityPanel] = activity;
    return panels;
  }
  // Looks at 21 by 21 pixels around (200, 200), where the turtle starts, so a line begun from
  // there would be noticed.
  bool CentreIsBlank() const {
    for (int y = 190; y <= 210; ++y) {
      for (int x = 190; x <= 210; ++x) {
        if (form.Canvas().At(x, y) != kWhite) return false;
      }
    }
    return true;
  }

  Form form{kDesignedClient};
};

TEST_F(FormTest, WithEmptyFieldsTheDirectButtonsRefuseAndRunIsSilent) {
  struct Row {
    Button Pressed;
    const char* Activity;
  };
  const Row rows[] = {
      {Button::Forward, "Не могу идти вперед"},
      {Button::Right, "Не могу повернуться вправо"},
      {Button::Loop, "Не могу выполнить цикл"},
      {Button::Run, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(form.Press(row.Pressed), std::nullopt);
    PanelTexts expected = kStartPanels;
    expected[kActivityPanel] = row.Activity;
    EXPECT_EQ(form.Panels(), expected) << row.Activity;
    EXPECT_TRUE(CentreIsBlank());
    // Empties the activity panel, or the refusal of this row would still stand when the silent Run
    // is checked.
    form.Press(Button::Clear);
  }
}

TEST_F(FormTest, LoopDrawsASquareAndEndsFacingRightAgain) {
  form.Fields = {"50", "90", "4"};
  EXPECT_EQ(form.Press(Button::Loop), std::nullopt);
  // The heading adds up without wrapping: four right turns of 90 give -360, not 0.
  EXPECT_EQ(form.Panels(), (PanelTexts{"X=  0", "Y=  0", "D=-360", "Перо опущено", ""}));
  // The middles of the top, right, bottom and left sides, in the order they are walked; the point
  // after them lies inside the square and stays white.
  EXPECT_EQ(form.Canvas().At(225, 200), kBlack);
  EXPECT_EQ(form.Canvas().At(250, 225), kBlack);
  EXPECT_EQ(form.Canvas().At(225, 250), kBlack);
  EXPECT_EQ(form.Canvas().At(200, 225), kBlack);
  EXPECT_EQ(form.Canvas().At(225, 225), kWhite);
}

TEST_F(FormTest, StarComesBackToTheCentre) {
  form.Fields = {"10", "144", "5"};
  form.Press(Button::Loop);
  // Five turns of 144 degrees make 720, two full circles.
  EXPECT_EQ(form.Panels()[2], "D=-720");
  EXPECT_EQ(form.Canvas().CurrentPoint(), (PixelPoint{200, 200}));
}

TEST_F(FormTest, LoopCountOfZeroOrLessDoesNothingAndSaysNothing) {
  // The last count is the lowest 32-bit integer, whose negation does not fit in 32 bits.
  for (const char* count : {"0", "-2", "-2147483648"}) {
    form.Fields = {"50", "90", count};
    // Moves the turtle away from its start first, so unchanged panels cannot be mistaken for a
    // reset to the starting ones. The moves add up over the rows, which is why the panels are
    // taken anew each time.
    form.Press(Button::Forward);
    const PanelTexts before = form.Panels();
    EXPECT_EQ(form.Press(Button::Loop), std::nullopt);
    EXPECT_EQ(form.Panels(), before) << count;
  }
}

TEST_F(FormTest, LoopIsRefusedAsAWholeWhenAnyFieldIsInvalid) {
  for (FieldTexts fields :
       {FieldTexts{"50", "", "4"}, FieldTexts{"", "90", "4"}, FieldTexts{"50", "90", "3.0"}}) {
    form.Fields = fields;
    form.Press(Button::Loop);
    EXPECT_EQ(form.Panels(), PanelsWithActivity("Не могу выполнить цикл"));
    // Checked by itself because the expected panels above take their X from the form: a loop that
    // walked one step before refusing would pass that comparison.
    EXPECT_EQ(form.Panels()[0], "X=  0");
    EXPECT_TRUE(CentreIsBlank());
  }
}

TEST_F(FormTest, RightWithANegativeAngleTurnsLeft) {
  // The angle is subtracted from the heading: 0 - (-45) = 45.
  form.Fields.Right = "-45";
  form.Press(Button::Right);
  EXPECT_EQ(form.Panels()[2], "D= 45");
}

TEST_F(FormTest, RefusalAfterAMoveKeepsTheMovesPanels) {
  form.Fields.Ahead = "10";
  form.Press(Button::Forward);
  // A comma is not accepted as the decimal separator, so this press is refused and the turtle
  // stays at 10.
  form.Fields.Ahead = "1,5";
  form.Press(Button::Forward);
  EXPECT_EQ(form.Panels(),
            (PanelTexts{"X= 10", "Y=  0", "D=  0", "Перо опущено", "Не могу идти вперед"}));
  form.Fields.Right = "0";
  form.Press(Button::Right);
  EXPECT_EQ(form.Panels()[kActivityPanel], "") << "the next turn empties the refusal";
}

TEST_F(FormTest, RunIsSilentOnAnInvalidFieldEvenForATurnOnlyString) {
  form.Fields = {"", "90", ""};
  // A turn does not need the step, yet the empty step field still keeps the run from starting.
  form.Algo = CommandContent::FromText("+");
  EXPECT_EQ(form.Press(Button::Run), std::nullopt);
  EXPECT_EQ(form.Panels(), kStartPanels);
}

TEST_F(FormTest, RunWithAnEmptyStringDoesNothing) {
  form.Fields = {"10", "90", ""};
  form.Press(Button::Run);
  EXPECT_EQ(form.Panels(), kStartPanels);
}

TEST_F(FormTest, RealOverflowIsReportedNotRefused) {
  struct Row {
    FieldTexts Fields;
    std::string Algo;
    Button Pressed;
    const char* What;
  };
  // 1e400 is written as a number but exceeds the largest double, about 1.8e308, so it raises an
  // error where "x" would be refused. The last two rows pair it with an invalid field: the
  // overflow has to win, which fixes that a press reads its number fields before it decides to
  // refuse.
  const Row rows[] = {
      {{"1e400", "", ""}, "", Button::Forward, "step"},
      {{"", "-1e400", ""}, "", Button::Right, "angle"},
      {{"1e400", "90", "x"}, "", Button::Loop, "step read although the count is invalid"},
      {{"x", "1e400", ""}, "F", Button::Run, "angle read although the step is invalid"},
  };
  for (const Row& row : rows) {
    form.Fields = row.Fields;
    form.Algo = CommandContent::FromText(row.Algo);
    EXPECT_EQ(form.Press(row.Pressed), "Floating point overflow.") << row.What;
    EXPECT_EQ(form.Panels(), kStartPanels) << row.What;
  }
}

TEST_F(FormTest, AfterAnErrorTheNextClickWorksOnTheStateAsItStands) {
  form.Fields = {"1e308", "0", "3"};
  // The first step reaches 1e308, a finite double far beyond any 64-bit pixel position. The error
  // comes after the turtle has moved, so the state keeps the new X and the panels keep the text of
  // the step under way.
  EXPECT_EQ(form.Press(Button::Loop), "Invalid floating point operation.");
  EXPECT_EQ(form.Panels(), PanelsWithActivity("Иду вперед"));
  EXPECT_EQ(form.Engine().State().X, 1e308);
  // Starts from where the error left the turtle: 1e308 + 1e308 is past the double range.
  EXPECT_EQ(form.Press(Button::Forward), "Floating point overflow.");
  form.Press(Button::Clear);
  form.Fields.Ahead = "10";
  EXPECT_EQ(form.Press(Button::Forward), std::nullopt);
  EXPECT_EQ(form.Panels()[0], "X= 10");
}

TEST_F(FormTest, RunThatFailsHalfWayKeepsWhatItDrew) {
  form.Fields = {"100", "0", ""};
  // The first F draws, the last bracket is one more than can be saved, and the second F is never
  // reached; X therefore ends at 100 and not at 200.
  form.Algo = CommandContent::FromText("F" + std::string(kMaxSavedStates + 1, '[') + "F");
  EXPECT_EQ(form.Press(Button::Run), "Слишком много сохраненных состояний.");
  // The line runs from column 200 to 300, so 299 is black only if nearly its whole length was
  // drawn.
  EXPECT_EQ(form.Canvas().At(299, 200), kBlack);
  EXPECT_EQ(form.Engine().State().X, 100);
}

// Commands that run until memory runs out, after the first piece.
class SourceThatRunsOutOfMemory : public CommandSource {
 public:
  // Gives a length of 0 although a command follows; the run must still ask for it.
  uint64_t Restart() override {
    Given_ = false;
    return 0;
  }
  // The buffer must hold at least one byte. The first call gives a single F, which has to be drawn
  // before the second call throws, or the test would find nothing on the surface.
  std::size_t Next(std::span<char> buffer) override {
    if (Given_) throw std::bad_alloc();
    Given_ = true;
    buffer[0] = 'F';
    return 1;
  }

 private:
  bool Given_ = false;
};

TEST_F(FormTest, RunOutOfMemoryIsReportedInWordsAndKeepsWhatItDrew) {
  form.Fields = {"100", "0", ""};
  form.Algo = CommandContent::FromFile(std::make_shared<SourceThatRunsOutOfMemory>());
  EXPECT_EQ(form.Press(Button::Run), "Out of memory.");
  EXPECT_EQ(form.Canvas().At(299, 200), kBlack);
  EXPECT_EQ(form.Engine().State().X, 100);
}

TEST_F(FormTest, ClearUsesTheCurrentClientSize) {
  form.Fields = {"150", "", ""};
  form.Press(Button::Forward);
  // Changes the size without touching the drawing; the new size takes effect at the Clear below.
  form.SetClientSize({100, 50});
  form.Press(Button::Clear);
  EXPECT_EQ(form.Panels(), kStartPanels);
  // The outline is drawn inside the client, so its right side is column 100 - 1 = 99. The line
  // from column 200 to 350 lies outside the 100 by 50 client and survives.
  EXPECT_EQ(form.Canvas().At(99, 10), kBlack) << "the outline's right side";
  EXPECT_EQ(form.Canvas().At(300, 200), kBlack) << "outside the window nothing was cleared";
  EXPECT_EQ(form.Canvas().At(50, 25), kWhite);
}

TEST_F(FormTest, CancelledLoopKeepsTheRepetitionsDoneAndReportsNothing) {
  class CancelAfter : public RunControl {
   protected:
    void OnProgress(uint64_t done, uint64_t) override {
      // Asks the loop to stop at the first report of 5000 or more; reports need not fall on 5000
      // exactly, so the test takes the real count from Done.
      if (done >= 5000) Cancel();
    }
  } control;
  form.Fields = {"3", "1", "1000000"};
  EXPECT_EQ(form.Press(Button::Loop, &control), std::nullopt);
  EXPECT_EQ(control.Total(), 1000000u);
  const uint64_t done = control.Done();
  ASSERT_GE(done, 5000u);
  ASSERT_LT(done, 1000000u);

  // A loop asked for exactly as many repetitions as were done. Equal headings and pen positions
  // show that the cancelled loop stopped between repetitions and not between a step and its turn.
  Form cut{kDesignedClient};
  cut.Fields = {"3", "1", std::to_string(done)};
  cut.Press(Button::Loop);
  EXPECT_EQ(form.Panels(), cut.Panels());
  EXPECT_EQ(form.Engine().State().D, cut.Engine().State().D);
  EXPECT_EQ(form.Canvas().CurrentPoint(), cut.Canvas().CurrentPoint());
}

TEST(AlgoCommandsTest, GivesWhatTheCommandFieldHoldsAndOnlyATextInPlace) {
  // Traced by hand: FX becomes FX+YF+, then X gives X+YF+ and Y gives -FX-Y, which makes
  // FX+YF++-FX-YF+.
  const LSystemExpansion dragon{{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}}, 2};
  const CommandContent file = CommandContent::FromFile(std::make_shared<FileLikeSource>("F[-F]"));
  const struct {
    const char* Name;
    std::vector<CommandContent> Typed;  // in order; the last one counts
    std::string Expected;
    bool Held;
    bool System;  // whether a system file can be saved from the field
  } cases[] = {
      {"typed text", {CommandContent::FromText("F+F")}, "F+F", true, false},
      {"L-system over a text",
       {CommandContent::FromText("F+F"), CommandContent::FromSystem(dragon)},
       "FX+YF++-FX-YF+",
       false,
       true},
      {"command file over a system",
       {CommandContent::FromSystem(dragon), file},
       "F[-F]",
       false,
       false},
      {"text over a file", {file, CommandContent::FromText("F-")}, "F-", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Form form{kDesignedClient};
    form.Fields = {"5", "90", ""};
    // Sets the contents one over the other, so a leftover of an earlier one would show in what is
    // read below.
    for (const CommandContent& typed : c.Typed) form.Algo = typed;
    const std::shared_ptr<CommandSource> source = AlgoCommands(form);
    EXPECT_EQ(ReadThrough(*source), c.Expected);
    EXPECT_EQ(ReadThrough(*source), c.Expected) << "a second pass reads it again";
    EXPECT_EQ(source->Held().has_value(), c.Held);
    if (c.Held) {
      // Compares addresses, since a copy would hold equal bytes and pass a comparison of the text.
      EXPECT_EQ(source->Held()->data(), form.Algo.Text()->data()) << "read in place";
    }
    const std::optional<SystemFile> system = CommandFieldSystem(form);
    ASSERT_EQ(system.has_value(), c.System);
    if (system) {
      // The system is saved together with the step and angle texts as typed, not as numbers.
      EXPECT_EQ(*system, (SystemFile{dragon, "5", "90"}));
    }
  }
}

TEST(ErrorReportTextTest, AppendsAFullStopOnlyWhenMissing) {
  EXPECT_EQ(ErrorReportText("Floating point overflow"), "Floating point overflow.");
  EXPECT_EQ(ErrorReportText("Already ends."), "Already ends.");
  // An empty message has no last character to look at and still gets its full stop.
  EXPECT_EQ(ErrorReportText(""), ".");
}

}  // namespace
}  // namespace cherepakha
