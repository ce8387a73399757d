#include "CommandRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "RunChecks.h"
#include "SurfaceAscii.h"

namespace cherepakha {
namespace {

class CommandRunTest : public ::testing::Test {
 protected:
  CommandRunTest() { turtle.Reset({553, 479}); }

  PanelTexts Panels() const { return turtle.Status().Panels(); }

  Turtle turtle;
};

TEST_F(CommandRunTest, PlusTurnsClockwiseIntoASquareBelowTheCentre) {
  RunCommands(turtle, "F+F+F+F", 10, 90);
  EXPECT_EQ(Panels(), (PanelTexts{"X=  0", "Y=  0", "D=-270", "Перо опущено", ""}));
  EXPECT_EQ(Ascii(turtle.Canvas(), 199, 199, 212, 212),
            "\n"
            ".............\n"
            ".###########.\n"
            ".#.........#.\n"
            ".#.........#.\n"
            ".#.........#.\n"
            ".#.........#.\n"
            ".#.........#.\n"
            ".#.........#.\n"
            ".#.........#.\n"
            ".#.........#.\n"
            ".#.........#.\n"
            ".###########.\n"
            ".............\n");
}

TEST_F(CommandRunTest, MinusTurnsCounterClockwiseIntoASquareAbove) {
  RunCommands(turtle, "F-F-F-F", 10, 90);
  EXPECT_EQ(Panels()[2], "D=270");
  EXPECT_EQ(turtle.Canvas().At(205, 190), kBlack);
  EXPECT_EQ(turtle.Canvas().At(205, 210), kWhite);
}

TEST_F(CommandRunTest, BranchReturnsToWhereItStarted) {
  RunCommands(turtle, "F[+F]F", 10, 90);
  EXPECT_EQ(turtle.State().X, 20);
  EXPECT_EQ(turtle.State().D, 0);
  EXPECT_EQ(turtle.Canvas().At(210, 205), kBlack) << "the branch went down from (210,200)";
  EXPECT_EQ(turtle.Canvas().At(215, 200), kBlack) << "the trunk went on from (210,200)";
  EXPECT_EQ(turtle.Canvas().CurrentPoint(), (PixelPoint{220, 200}));
}

TEST_F(CommandRunTest, EverythingButTheFiveCommandsIsSkipped) {
  using namespace std::literals;
  RunCommands(turtle, "f+f x 1 \xd0\xa4 \0\xff"sv, 10, 30);  // 'Ф' in UTF-8, a NUL, a stray byte
  EXPECT_EQ(turtle.State().D, -30);
  EXPECT_EQ(turtle.State().X, 0);
  EXPECT_EQ(Panels()[4], "");
}

TEST_F(CommandRunTest, EndingInARestoreLeavesItsTextAndOldValues) {
  RunCommands(turtle, "[F+F]", 10, 90);
  EXPECT_EQ(Panels(),
            (PanelTexts{"X= 10", "Y=-10", "D=-90", "Перо опущено", "Восстанавливаю состояние"}));
  EXPECT_EQ(turtle.State().X, 0);
}

TEST_F(CommandRunTest, NegativeStepWalksBackwards) {
  RunCommands(turtle, "F", -10, 0);
  EXPECT_EQ(turtle.Canvas().CurrentPoint(), (PixelPoint{190, 200}));
  EXPECT_EQ(Panels()[0], "X=-10");
}

TEST_F(CommandRunTest, AnErrorStopsTheRunAndKeepsWhatCameBefore) {
  const std::string commands = "F" + std::string(kMaxSavedStates + 1, '[') + "F";
  EXPECT_THROW(RunCommands(turtle, commands, 100, 0), StackFullError);
  EXPECT_EQ(turtle.State().X, 100) << "the last F never ran";
  EXPECT_EQ(turtle.Canvas().At(299, 200), kBlack);
  EXPECT_EQ(Panels()[4], "Сохраняю состояние");
}

TEST_F(CommandRunTest, UnbalancedClosingBracketsAreHarmless) {
  RunCommands(turtle, "]]]F", 10, 0);
  EXPECT_EQ(turtle.State().X, 10);
  EXPECT_EQ(turtle.SavedCount(), 0);
}

TEST_F(CommandRunTest, CancelLeavesExactlyTheStateOfTheStringCutThere) {
  std::string commands;
  for (int i = 0; i < 3000; ++i) commands += "F+F-[F+F]F";
  CancelAfter control(10000);
  EXPECT_EQ(RunCommands(turtle, commands, 3, 7, &control), RunOutcome::Cancelled);
  const uint64_t done = control.Done();
  EXPECT_GE(done, 10000u);
  EXPECT_LT(done, commands.size());

  Turtle cut;
  cut.Reset({553, 479});
  RunCommands(cut, std::string_view(commands).substr(0, done), 3, 7);
  EXPECT_TRUE(SameTurtle(turtle, cut)) << "cancelled after " << done << " commands";
}

TEST_F(CommandRunTest, AControlledRunThatIsNotCancelledIsTheSameRun) {
  std::string commands;
  for (int i = 0; i < 2000; ++i) commands += "F+F-[F+F]F";
  RunControl control;
  EXPECT_EQ(RunCommands(turtle, commands, 3, 7, &control), RunOutcome::Completed);
  EXPECT_EQ(control.Done(), commands.size());
  EXPECT_EQ(control.Total(), commands.size());
  Turtle plain;
  plain.Reset({553, 479});
  RunCommands(plain, commands, 3, 7);
  EXPECT_TRUE(SameTurtle(turtle, plain));
}

TEST_F(CommandRunTest, CancelledBeforeTheStartRunsNothing) {
  RunControl control;
  control.Cancel();
  EXPECT_EQ(RunCommands(turtle, "F+F", 10, 90, &control), RunOutcome::Cancelled);
  EXPECT_EQ(turtle.State().X, 0);
  EXPECT_EQ(turtle.State().D, 0);
}

}  // namespace
}  // namespace cherepakha
