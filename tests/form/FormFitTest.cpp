/*
 * Checks how a step is fitted so that the drawing stays on the surface, and what applying that fit
 * does to a form. One test gives FitWithAngleText plain texts and compares its refusals. The other
 * drives a form off the centre, fits with FitFormCentred, compares the result with a direct
 * FitStep, and hands it to ApplyFit. The surface is copied before ApplyFit, since the later
 * comparison has to show that moving the turtle leaves the pixels alone.
 */
#include "FormFit.h"

#include <gtest/gtest.h>

#include <string>

#include "CommandContent.h"
#include "Form.h"
#include "LSystem.h"
#include "NumberFormat.h"
#include "TextSource.h"

namespace cherepakha {
namespace {

// After n rounds the expansion is 2^(n+2) - 2 bytes long, so ten rounds give 4094 commands.
const LSystemExpansion kDragon10{{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}}, 10};

TEST(FormFitTest, RefusalsInTheWordsBothProgramsShow) {
  struct Row {
    const char* Exercises;
    std::string Right;
    std::string Commands;
    std::string Refusal;
  };
  // In the last row the 1001 brackets overflow the saved states before F is reached, so a smaller
  // step cannot help.
  const Row rows[] = {
      {"an angle field that is not a number", "влево", "F+F",
       "Чтобы подобрать шаг, в поле «Вправо» нужен угол"},
      {"an empty angle field", "", "F+F", "Чтобы подобрать шаг, в поле «Вправо» нужен угол"},
      {"an angle beyond the double range", "1e400", "F+F", "Floating point overflow."},
      {"nothing moves", "90", "+-[]", "Рисунок помещается с любым шагом: черепаха не сдвигается"},
      {"an error whatever the step", "90", std::string(1001, '[') + "F",
       "Ни с каким шагом рисунок не помещается на поверхности"},
  };
  for (const Row& row : rows) {
    for (const FitPlace place : {FitPlace::FromTurtle, FitPlace::Centred}) {
      TextSource commands(row.Commands);
      const FormFit fit = FitWithAngleText({}, row.Right, commands, place, {400, 400, 8});
      EXPECT_EQ(fit.Refusal.value_or("(none)"), row.Refusal) << row.Exercises;
      EXPECT_NE(fit.Fit.Outcome, StepFitOutcome::Found) << row.Exercises;
    }
  }
  // A fit that succeeds, since a function that refused everything would pass the table above.
  TextSource commands("F+F");
  const FormFit found = FitWithAngleText({}, "90", commands, FitPlace::Centred, {400, 400, 8});
  EXPECT_FALSE(found.Refusal);
  EXPECT_EQ(found.Fit.Outcome, StepFitOutcome::Found);
}

TEST(FormFitTest, AFitAppliedTypesTheStepAndSetsTheTurtleDown) {
  Form form(kDesignedClient);
  form.Fields.Ahead = "5";
  form.Fields.Right = "90";
  form.Algo = CommandContent::FromText("[F");
  // Somewhere off the centre, heading down, with a state saved.
  ASSERT_FALSE(form.Press(Button::Forward));
  // Turning right subtracts from the heading: 0 - 90 = -90, which points down.
  ASSERT_FALSE(form.Press(Button::Right));
  ASSERT_FALSE(form.Press(Button::Run));  // saves, then walks down 5
  const PixelPoint lineEnd = form.Canvas().CurrentPoint();
  ASSERT_EQ(form.Engine().SavedCount(), 1);

  form.Algo = CommandContent::FromSystem(kDragon10);
  const FormFit fit = FitFormCentred(form, 8);
  ASSERT_FALSE(fit.Refusal) << *fit.Refusal;
  ASSERT_EQ(fit.Fit.Outcome, StepFitOutcome::Found);
  ASSERT_TRUE(fit.Fit.Start);
  // The fit is the one for the command field at the angle field's value and
  // the turtle's heading, wherever the turtle stands.
  TTurtleState heading;
  // X and Y keep their defaults though the form's turtle has moved, so equal results show that its
  // position does not enter the fit.
  heading.D = -90;
  {
    const std::shared_ptr<CommandSource> commands = AlgoCommands(form);
    const StepFit expected = FitStep(heading, 90, *commands, FitPlace::Centred, {400, 400, 8});
    EXPECT_EQ(fit.Fit.StepText, expected.StepText);
    EXPECT_EQ(fit.Fit.Start, expected.Start);
  }

  // The bytes are copied, one for each pixel, so the comparison below does not read the surface
  // against itself.
  const std::string before(reinterpret_cast<const char*>(form.Canvas().Bits()),
                           kSurfaceSize * kSurfaceSize);
  ApplyFit(form, fit.Fit);
  EXPECT_EQ(form.Fields.Ahead, fit.Fit.StepText);
  EXPECT_EQ(form.Engine().State().X, fit.Fit.Start->X);
  EXPECT_EQ(form.Engine().State().Y, fit.Fit.Start->Y);
  EXPECT_EQ(form.Engine().State().D, -90) << "the heading stays";
  EXPECT_EQ(form.Engine().SavedCount(), 1) << "the saved states stay";
  EXPECT_EQ(form.Panels()[0], "X=" + FormatNumber(fit.Fit.Start->X));
  EXPECT_EQ(form.Panels()[1], "Y=" + FormatNumber(fit.Fit.Start->Y));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(form.Canvas().Bits()),
                        kSurfaceSize * kSurfaceSize),
            before)
      << "nothing drawn";
  EXPECT_NE(form.Canvas().CurrentPoint(), lineEnd);
  // Turtle Y grows upwards and pixel rows downwards, hence the minus; the casts cut towards zero,
  // so a Y of -3.5 gives row 203.
  EXPECT_EQ(form.Canvas().CurrentPoint(),
            (PixelPoint{200 + static_cast<int64_t>(fit.Fit.Start->X),
                        200 - static_cast<int64_t>(fit.Fit.Start->Y)}));

  // A fit from the turtle has no start: the turtle stays.
  const TTurtleState stays = form.Engine().State();
  ApplyFit(form, StepFit{StepFitOutcome::Found, "0.5", 0.5, 2, std::nullopt});
  EXPECT_EQ(form.Fields.Ahead, "0.5");
  EXPECT_EQ(form.Engine().State().X, stays.X);
  EXPECT_EQ(form.Engine().State().Y, stays.Y);
}

}  // namespace
}  // namespace cherepakha
