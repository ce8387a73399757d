/*
 * Gives a Turtle commands and compares three things it keeps in step: the exact position and
 * heading in State, the pixels and current point of Canvas, and the texts of the Status panels. A
 * forward step stores the new position, then finds its pixel, draws and refreshes the panels. Much
 * of the testing concerns what remains when one of these stages throws, since the stages already
 * done are not undone. Positions are doubles with y growing upwards, and (0, 0) is the pixel (200,
 * 200).
 */
#include "Turtle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SurfaceAscii.h"

namespace cherepakha {
namespace {


class TurtleTest : public ::testing::Test {
 protected:
  // Without this reset the value panels would hold bare captions and the surface would have no
  // outline. The framework builds a new fixture for each test, so every test starts from this
  // state.
  TurtleTest() { turtle.Reset(kDesignedClient); }

  std::string Panel(int i) const { return turtle.Status().PanelText(i); }
  PanelTexts Panels() const { return turtle.Status().Panels(); }

  // Returns the fault so that the caller can compare it. When nothing is thrown, the recorded
  // failure is what counts: the Invalid returned afterwards may equal the fault the caller
  // expects. Exceptions of other types pass through.
  template <typename Action>
  FloatFault ExpectFloatError(Action action) {
    try {
      action();
    } catch (const FloatError& error) {
      return error.Fault();
    }
    ADD_FAILURE() << "no floating-point error";
    return FloatFault::Invalid;
  }

  Turtle turtle;
};

TEST_F(TurtleTest, StartsAtTheCentreOnAWhiteSurfaceWithATopLeftOutline) {
  EXPECT_EQ(Panels(), (PanelTexts{"X=  0", "Y=  0", "D=  0", "Перо опущено", ""}));
  EXPECT_EQ(turtle.Canvas().CurrentPoint(), (PixelPoint{200, 200}));
  EXPECT_TRUE(turtle.State().PenDown);
  EXPECT_EQ(Ascii(turtle.Canvas(), 0, 0, 3, 3), "\n###\n#..\n#..\n");
  EXPECT_EQ(turtle.Canvas().At(399, 399), kWhite);
}

TEST_F(TurtleTest, PanelsBeforeTheFirstRefreshShowTheirCaptionsOnly) {
  const Turtle fresh;
  EXPECT_EQ(fresh.Status().Panels(), (PanelTexts{"X=", "Y=", "D=", "", ""}));
}

TEST_F(TurtleTest, ForwardDrawsToTheRightAndRefreshes) {
  turtle.GoAhead(10);
  EXPECT_EQ(Panels(), (PanelTexts{"X= 10", "Y=  0", "D=  0", "Перо опущено", ""}));
  // Columns 200 to 209 are black and 210 is not: a line leaves out its end pixel, which the next
  // line paints as its start.
  EXPECT_EQ(Ascii(turtle.Canvas(), 199, 199, 212, 202),
            "\n"
            ".............\n"
            ".##########..\n"
            ".............\n");
  EXPECT_EQ(turtle.Canvas().CurrentPoint(), (PixelPoint{210, 200}));
}

TEST_F(TurtleTest, TurnsAndWalksInEveryDirection) {
  struct Row {
    double Turn;
    const char* Heading;
    PixelPoint End;
  };
  const Row rows[] = {
      {90, "D=-90", {200, 210}},   // right turn: down the screen
      {-90, "D= 90", {200, 190}},  // negative angle turns left: up
      {180, "D=-180", {190, 200}},
  };
  for (const Row& row : rows) {
    // The reset puts the heading back to 0; otherwise the second row would show the sum of both
    // turns.
    turtle.Reset(kDesignedClient);
    turtle.TurnRight(row.Turn);
    EXPECT_EQ(Panel(2), row.Heading);
    turtle.GoAhead(10);
    EXPECT_EQ(turtle.Canvas().CurrentPoint(), row.End) << row.Turn;
  }
}

TEST_F(TurtleTest, ExtendedPiLeavesATinyNegativeCosine) {
  turtle.TurnRight(90);
  turtle.GoAhead(10);
  // Pi rounded to the 64 bits of the x87 format lies slightly above the true value, so a quarter
  // turn goes just past the right angle and its cosine is a tiny negative number. Pi as a double
  // lies below it and would give a positive one.
  EXPECT_EQ(Panel(0), "X= -0");
  // Negative zero is not less than 0, so this proves that a real negative value was stored.
  EXPECT_LT(turtle.State().X, 0);
  EXPECT_EQ(Panel(1), "Y=-10");
}

TEST_F(TurtleTest, HeadingIsNeverWrapped) {
  for (int i = 0; i < 4; ++i) turtle.TurnRight(90);
  EXPECT_EQ(Panel(2), "D=-360");
  // -360 + 1081 = 721, shown in full and not reduced to 1.
  turtle.TurnRight(-1081);
  EXPECT_EQ(Panel(2), "D=721");
}

TEST_F(TurtleTest, HugeHeadingsShowEighteenDigits) {
  turtle.TurnRight(-1e20);
  EXPECT_EQ(Panel(2), "D=100000000000000000000");
  turtle.Reset(kDesignedClient);
  // 2^70 is 1180591620717411303424; after 18 significant digits the rest is shown as zeros.
  turtle.TurnRight(-0x1p70);
  EXPECT_EQ(Panel(2), "D=1180591620717411300000");
}

TEST_F(TurtleTest, PixelsRoundHalfToEvenWhileThePanelRoundsHalfUp) {
  turtle.GoAhead(2.5);
  // 200 + 2.5 = 202.5 goes to the even 202, while the panel shows 2.5 as 3. Below, 203.5 goes to
  // the even 204.
  EXPECT_EQ(turtle.Canvas().CurrentPoint(), (PixelPoint{202, 200}));
  EXPECT_EQ(Panel(0), "X=  3");
  turtle.Reset(kDesignedClient);
  turtle.GoAhead(3.5);
  EXPECT_EQ(turtle.Canvas().CurrentPoint(), (PixelPoint{204, 200}));
}

TEST_F(TurtleTest, ZeroStepDrawsNothingButRefreshes) {
  turtle.TurnRight(5);
  turtle.Status().SetActivity(Activity::CannotGoForward);
  turtle.GoAhead(0);
  // The activity text set just before is gone, so the refresh ran even though the step was zero.
  EXPECT_EQ(Panel(4), "");
  EXPECT_EQ(turtle.Canvas().At(200, 200), kWhite);
}

TEST_F(TurtleTest, FarMovesKeepTheTruePositionAndComeBackClipped) {
  turtle.GoAhead(1e12);
  EXPECT_EQ(turtle.State().X, 1e12);
  EXPECT_EQ(turtle.Canvas().At(399, 200), kBlack);
  turtle.TurnRight(180);
  // The sine of the half turn is so close to 0 that even 1e12 steps leave the row at 200, and 1e12
  // - (1e12 - 5) is exactly 5.
  turtle.GoAhead(1e12 - 5);
  EXPECT_EQ(turtle.Canvas().CurrentPoint(), (PixelPoint{205, 200}));
  EXPECT_EQ(turtle.State().X, 5);
}

TEST_F(TurtleTest, PositionBeyond32BitsDrawsTowardsItsTruePlace) {
  // 3e9 does not fit a signed 32-bit integer and would wrap to -1294967296, far to the left. The
  // line along row 50 would then come in from the wrong side and blacken column 1.
  turtle.GoAhead(3e9);
  turtle.TurnRight(90);
  turtle.GoAhead(-150);  // straight up, 3e9 pixels to the right
  turtle.TurnRight(90);
  turtle.GoAhead(3e9);  // back left along row 50
  EXPECT_EQ(turtle.Canvas().At(1, 50), kWhite) << "the line comes from the right";
  EXPECT_EQ(turtle.Canvas().At(200, 50), kWhite) << "its end pixel";
  EXPECT_EQ(turtle.Canvas().At(201, 50), kBlack);
  EXPECT_EQ(turtle.Canvas().At(399, 50), kBlack);
}

TEST_F(TurtleTest, HeadingsFrom2To63RadiansLeaveThePositionAlone) {
  // It is about 1.7e19 radians, against 9.2e18 for 2^63.
  turtle.TurnRight(-1e21);  // 1e21 degrees is more than 2^63 radians
  turtle.GoAhead(10);
  EXPECT_EQ(turtle.State().X, 0);
  EXPECT_EQ(turtle.State().Y, 0);
}

TEST_F(TurtleTest, ResetInAShrunkWindowWhitensOnlyInsideIt) {
  turtle.GoAhead(150);
  // The outline takes the client's last column and row, 99 and 49, and the earlier line along row
  // 200 lies below it.
  turtle.Reset({100, 50});
  EXPECT_EQ(Ascii(turtle.Canvas(), 97, 47, 102, 51),
            "\n"
            "..#..\n"
            "..#..\n"
            "###..\n"
            ".....\n");
  EXPECT_EQ(turtle.Canvas().At(300, 200), kBlack) << "the old line outside stays";
  EXPECT_EQ(turtle.Canvas().At(50, 25), kWhite);
}

TEST_F(TurtleTest, StepOf1e308FailsOnThePixelThenOverflows) {
  // The position fits a double but no pixel, so the throw comes after X is stored and before the
  // line and the refresh. That is why the panels keep their old values beside the activity text.
  EXPECT_EQ(ExpectFloatError([&] { turtle.GoAhead(1e308); }), FloatFault::Invalid);
  EXPECT_EQ(turtle.State().X, 1e308);
  EXPECT_EQ(turtle.Canvas().CurrentPoint(), (PixelPoint{200, 200})) << "no line";
  EXPECT_EQ(Panels(), (PanelTexts{"X=  0", "Y=  0", "D=  0", "Перо опущено", "Иду вперед"}));

  // 1e308 + 1e308 exceeds the largest double, about 1.8e308, so this time the sum itself fails and
  // X keeps its value.
  EXPECT_EQ(ExpectFloatError([&] { turtle.GoAhead(1e308); }), FloatFault::Overflow);
  EXPECT_EQ(turtle.State().X, 1e308);
}

TEST_F(TurtleTest, OverflowOnYKeepsTheNewX) {
  turtle.TurnRight(-90);
  // The cosine of 90 degrees is tiny but not zero, and times 1.5e308 it still gives a large X.
  ExpectFloatError([&] { turtle.GoAhead(1.5e308); });  // Y = 1.5e308, pixel fails
  const double xBefore = turtle.State().X;
  EXPECT_EQ(ExpectFloatError([&] { turtle.GoAhead(1.5e308); }), FloatFault::Overflow);
  // The second step adds the same amount to X again, hence the ratio of 2, before Y overflows at
  // 3e308.
  EXPECT_NEAR(turtle.State().X / xBefore, 2.0, 1e-12) << "X was stored before Y failed";
  EXPECT_EQ(turtle.State().Y, 1.5e308);
}

TEST_F(TurtleTest, TurnOverflowKeepsTheHeadingAndTheActivityText) {
  turtle.TurnRight(-1.5e308);
  EXPECT_EQ(ExpectFloatError([&] { turtle.TurnRight(-1.5e308); }), FloatFault::Overflow);
  EXPECT_EQ(turtle.State().D, 1.5e308);
  EXPECT_EQ(Panel(4), "Поворачиваюсь направо");
}

TEST_F(TurtleTest, SaveAndRestoreKeepEverythingAndLeaveTheirText) {
  // A third of a degree would be lost if the saved heading passed through the rounded panel text.
  turtle.TurnRight(1.0 / 3);
  turtle.GoAhead(10);
  const TTurtleState saved = turtle.State();
  turtle.Save();
  EXPECT_EQ(Panel(4), "Сохраняю состояние");
  EXPECT_EQ(turtle.SavedCount(), 1);
  turtle.TurnRight(45);
  turtle.GoAhead(20);
  // Taken after the last refresh, so it holds the values from before the restore; only the
  // activity text may differ afterwards.
  const PanelTexts beforeRestore = Panels();
  turtle.Restore();
  EXPECT_EQ(turtle.State().D, saved.D) << "fractional heading kept bit for bit";
  EXPECT_EQ(turtle.State().X, saved.X);
  EXPECT_EQ(turtle.State().Y, saved.Y);
  EXPECT_EQ(turtle.SavedCount(), 0);
  EXPECT_EQ(turtle.Canvas().CurrentPoint(), (PixelPoint{210, 200}));
  PanelTexts expected = beforeRestore;
  expected[4] = "Восстанавливаю состояние";
  EXPECT_EQ(Panels(), expected) << "a restore does not refresh the values";
}

TEST_F(TurtleTest, NestedSavesRestoreLastInFirstOut) {
  for (double step : {1.0, 2.0, 3.0}) {
    turtle.GoAhead(step);
    turtle.Save();
  }
  for (double expectedX : {6.0, 3.0, 1.0}) {
    // Moves away first, so that the expected X can come only from the restore. The saved positions
    // are the running sums 1, 3 and 6.
    turtle.GoAhead(100);
    turtle.Restore();
    EXPECT_EQ(turtle.State().X, expectedX);
  }
}

TEST_F(TurtleTest, RestoreWithNothingSavedOnlySetsItsText) {
  turtle.GoAhead(7);
  turtle.Restore();
  EXPECT_EQ(turtle.State().X, 7);
  EXPECT_EQ(turtle.SavedCount(), 0);
  EXPECT_EQ(turtle.Canvas().CurrentPoint(), (PixelPoint{207, 200}));
  EXPECT_EQ(Panel(4), "Восстанавливаю состояние");
}

TEST_F(TurtleTest, TheThousandAndFirstSaveIsAnError) {
  for (int i = 0; i < kMaxSavedStates; ++i) turtle.Save();
  // Caught by hand because the message is checked as well as the type.
  try {
    turtle.Save();
    FAIL() << "no error";
  } catch (const StackFullError& error) {
    EXPECT_STREQ(error.what(), "Слишком много сохраненных состояний");
  }
  EXPECT_EQ(turtle.SavedCount(), kMaxSavedStates);
  EXPECT_EQ(Panel(4), "Сохраняю состояние");
}

TEST_F(TurtleTest, ResetEmptiesTheStack) {
  turtle.Save();
  turtle.Reset(kDesignedClient);
  EXPECT_EQ(turtle.SavedCount(), 0);
}

TEST_F(TurtleTest, RestoringAnUnreachablePositionFailsAfterRestoring) {
  ExpectFloatError([&] { turtle.GoAhead(1e300); });
  // Saving needs no pixel, so it accepts a position that cannot be drawn.
  turtle.Save();  // X = 1e300, beyond any pixel
  turtle.TurnRight(33);
  // The state is taken off the stack and put back before its pixel is sought, so the failure
  // leaves the turtle restored, the stack empty and the canvas point where it was.
  EXPECT_EQ(ExpectFloatError([&] { turtle.Restore(); }), FloatFault::Invalid);
  EXPECT_EQ(turtle.State().X, 1e300);
  EXPECT_EQ(turtle.State().D, 0);
  EXPECT_EQ(turtle.SavedCount(), 0);
  EXPECT_EQ(turtle.Canvas().CurrentPoint(), (PixelPoint{200, 200}));
}

TEST_F(TurtleTest, MoveToSetsTheTurtleDownWithoutDrawingAndKeepsTheRest) {
  turtle.GoAhead(3);
  turtle.Save();
  turtle.TurnRight(90);
  turtle.GoAhead(2);
  // The whole surface is compared, so a stray line anywhere would show.
  const std::string before = Ascii(turtle.Canvas(), 0, 0, kSurfaceSize, kSurfaceSize);
  turtle.MoveTo(-120, 45);
  EXPECT_EQ(Ascii(turtle.Canvas(), 0, 0, kSurfaceSize, kSurfaceSize), before) << "nothing drawn";
  EXPECT_EQ(Panels(), (PanelTexts{"X=-120", "Y= 45", "D=-90", "Перо опущено", ""}));
  // 200 - 120 = 80 across and 200 - 45 = 155 down.
  EXPECT_EQ(turtle.Canvas().CurrentPoint(), (PixelPoint{80, 155}));
  EXPECT_EQ(turtle.SavedCount(), 1) << "the saved states stay";

  // The next line starts where the turtle was set down.
  turtle.TurnRight(-90);
  turtle.GoAhead(4);
  EXPECT_EQ(Ascii(turtle.Canvas(), 79, 154, 86, 157),
            "\n"
            ".......\n"
            ".####..\n"
            ".......\n");
  // And a restore goes back to the state saved before the move.
  turtle.Restore();
  EXPECT_EQ(turtle.State().X, 3);
  EXPECT_EQ(turtle.State().Y, 0);
  EXPECT_EQ(turtle.Canvas().CurrentPoint(), (PixelPoint{203, 200}));
}

TEST_F(TurtleTest, MoveToBeyondAnyPixelChangesNothing) {
  turtle.GoAhead(5);
  // 2^63 is the first whole number above the int64_t range, and NaN has no pixel at all. Unlike a
  // forward step, MoveTo finds the pixel before storing the position, so X stays 5 after the
  // error.
  for (const double x : {0x1p63, double{NAN}}) {
    EXPECT_EQ(ExpectFloatError([&] { turtle.MoveTo(x, 1); }), FloatFault::Invalid);
    EXPECT_EQ(turtle.State().X, 5);
    EXPECT_EQ(turtle.State().Y, 0);
    EXPECT_EQ(turtle.Canvas().CurrentPoint(), (PixelPoint{205, 200}));
  }
}

}  // namespace
}  // namespace cherepakha
