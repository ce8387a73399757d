#include "CommandRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "RunChecks.h"
#include "SurfaceAscii.h"

namespace cherepakha {
namespace {

class CommandRunTest : public ::testing::Test {
 protected:
  CommandRunTest() { turtle.Reset(kDesignedClient); }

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

// Runs `commands` one at a time through the turtle's own methods, stopping
// at the first error; returns its message, or "" when none was raised.
std::string RunOneByOne(Turtle& turtle, std::string_view commands, double step, double angle) {
  try {
    for (const char command : commands) {
      switch (command) {
        case 'F': turtle.GoAhead(step); break;
        case '+': turtle.TurnRight(angle); break;
        case '-': turtle.TurnRight(-angle); break;
        case '[': turtle.Save(); break;
        case ']': turtle.Restore(); break;
        default: break;
      }
    }
  } catch (const ReportedError& error) {
    return error.what();
  }
  return "";
}

std::string RunWhole(Turtle& turtle, std::string_view commands, double step, double angle) {
  try {
    RunCommands(turtle, commands, step, angle);
  } catch (const ReportedError& error) {
    return error.what();
  }
  return "";
}

TEST_F(CommandRunTest, AWholeStringEndsAsItsCommandsOneByOneDo) {
  // The run keeps the turtle in a working copy and writes it back at the end
  // or at an error; each row ends in a different way. A row's set-up string
  // runs first, its error ignored, with the same step and angle.
  const struct {
    const char* What;
    std::string SetUp;
    std::string Commands;
    double Step;
    double Angle;
    const char* Error;
  } rows[] = {
      {"a plain drawing", "", "F+F-[F+FF]F[-F]+F]", 3, 25, ""},
      {"pixel out of range after a turn", "", "+F", 1e308, 90, "Invalid floating point operation"},
      {"restore of an out-of-range position", "[-F", "[]", 1e308, 90,
       "Invalid floating point operation"},
      {"Y overflows after X is stored", "-F", "F", 1e308, 90, "Floating point overflow"},
      {"turn overflows", "", "F--", 1, 1.7e308, "Floating point overflow"},
      {"too many saves", "", "+" + std::string(kMaxSavedStates + 2, '['), 1, 1,
       "Слишком много сохраненных состояний"},
  };
  for (const auto& row : rows) {
    Turtle whole;
    Turtle oneByOne;
    whole.Reset(kDesignedClient);
    oneByOne.Reset(kDesignedClient);
    RunOneByOne(whole, row.SetUp, row.Step, row.Angle);
    RunOneByOne(oneByOne, row.SetUp, row.Step, row.Angle);
    EXPECT_EQ(RunWhole(whole, row.Commands, row.Step, row.Angle), row.Error) << row.What;
    EXPECT_EQ(RunOneByOne(oneByOne, row.Commands, row.Step, row.Angle), row.Error) << row.What;
    const PanelTexts panels = whole.Status().Panels();
    EXPECT_TRUE(SameTurtle(whole, oneByOne)) << row.What << ": " << panels[0] << " " << panels[1]
                                             << " " << panels[2] << " " << panels[4];
  }
}

TEST_F(CommandRunTest, RandomDrawingsWithExactTurnsEndAsTheirCommandsOneByOneDo) {
  // Exact turns let a run add its steps through the binade numbers it keeps
  // per heading (BinadeStep.h), where single commands add in extended
  // precision with every test: long random walks over few headings, whose
  // coordinates cross zero and many binades, must end bit for bit alike.
  const struct {
    double Step;
    double Angle;
  } settings[] = {{10, 90}, {0.3, 45}, {2.5, 60}, {0.5, 25}, {1, 120}, {0x1p-20, 90}, {7e5, 30}};
  std::mt19937_64 random(18);
  // One pair of turtles throughout, so that what a step worked out must be
  // forgotten when the next comes.
  Turtle whole;
  Turtle oneByOne;
  for (const auto& setting : settings) {
    for (int round = 0; round < 4; ++round) {
      std::string commands(3000, 'F');
      for (char& c : commands) c = "FFF+-F[]X"[random() % 9];
      whole.Reset(kDesignedClient);
      oneByOne.Reset(kDesignedClient);
      EXPECT_EQ(RunWhole(whole, commands, setting.Step, setting.Angle),
                RunOneByOne(oneByOne, commands, setting.Step, setting.Angle));
      EXPECT_TRUE(SameTurtle(whole, oneByOne)) << setting.Step << " at " << setting.Angle << ", round " << round;
    }
  }
}

TEST_F(CommandRunTest, StretchesFarFromTheLimitsEndAsCheckedCommandsDo) {
  // A run drops the moves' tests for a stretch that cannot reach the limits
  // from where it starts, nor from any state it may restore. Each row sets
  // up with its own step, then runs; both turtles must stop at the same
  // command with the same state.
  const double farStep = 0x1p63 - 1024;  // a pixel column 824 short of 2^63
  const struct {
    const char* What;
    std::string SetUp;
    double SetUpStep;
    std::string Commands;
    double Step;
    const char* Error;
  } rows[] = {
      {"a long walk through the free reach into the invalid range", "", 1,
       std::string(40000, 'F'), 0x1p48, "Invalid floating point operation"},
      // The set-up walks out, saves, turns round and walks back.
      {"a far state saved, restored among short steps", "F[+F", farStep,
       std::string(5000, 'F') + "]FF", 1024, "Invalid floating point operation"},
      {"a far state saved under a near one", "F[+F[", farStep, "]]FF", 1024,
       "Invalid floating point operation"},
  };
  for (const auto& row : rows) {
    Turtle whole;
    Turtle oneByOne;
    whole.Reset(kDesignedClient);
    oneByOne.Reset(kDesignedClient);
    RunOneByOne(whole, row.SetUp, row.SetUpStep, 180);
    RunOneByOne(oneByOne, row.SetUp, row.SetUpStep, 180);
    EXPECT_EQ(RunWhole(whole, row.Commands, row.Step, 0), row.Error) << row.What;
    EXPECT_EQ(RunOneByOne(oneByOne, row.Commands, row.Step, 0), row.Error) << row.What;
    const PanelTexts panels = whole.Status().Panels();
    EXPECT_TRUE(SameTurtle(whole, oneByOne)) << row.What << ": " << panels[0] << " " << panels[1]
                                             << " " << panels[2] << " " << panels[4];
  }
}

TEST_F(CommandRunTest, TurnsEndAsCheckedTurnsDoWhateverTheGrainOfHeadingAndAngle) {
  // A stretch turns in double arithmetic only when no turn of it can round
  // twice. The fine angle 2^-54 + 2^-106 puts a heading one turn from a
  // double rounding at angle 1: 1 - fine rounds to 1 through the extended
  // format and to 1 - 2^-53 directly. Each row sets up with its own angle,
  // the whole turtle through a run and the other one command at a time,
  // then both run the commands; their headings must agree bit for bit.
  const double fine = 0x1p-54 + 0x1p-106;
  std::string many;
  for (int i = 0; i < 1500; ++i) many += "F+F-[F+F]-";
  const struct {
    const char* What;
    std::string SetUp;
    double SetUpAngle;
    std::string Commands;
    double Angle;
  } rows[] = {
      {"a heading finer than the angle", "-", fine, "+", 1},
      {"a saved heading finer than the angle", "-[+", fine, "]+", 1},
      {"a fine heading saved under a whole one", "-[+[", fine, "]]+", 1},
      {"whole headings, many stretches", "", 1, many, 90},
      {"a fine angle, many stretches", "", 1, many, fine},
      {"an angle of a tenth", "", 1, many, 0.1},
      {"the smallest denormal angle", "", 1, many, 0x1p-1074},
      {"a zero angle after a fine heading", "-", fine, many, 0},
      {"a negative zero angle", "", 1, many, -0.0},
      {"an angle ending in its last bit, headings growing past 2^10 of its grains", "", 1,
       many + many + many, 1 + 0x1p-52},
  };
  for (const auto& row : rows) {
    Turtle whole;
    Turtle oneByOne;
    whole.Reset({553, 479});
    oneByOne.Reset({553, 479});
    EXPECT_EQ(RunWhole(whole, row.SetUp, 1, row.SetUpAngle), "") << row.What;
    EXPECT_EQ(RunOneByOne(oneByOne, row.SetUp, 1, row.SetUpAngle), "") << row.What;
    EXPECT_EQ(RunWhole(whole, row.Commands, 1, row.Angle), "") << row.What;
    EXPECT_EQ(RunOneByOne(oneByOne, row.Commands, 1, row.Angle), "") << row.What;
    EXPECT_TRUE(SameTurtle(whole, oneByOne))
        << row.What << ": D " << whole.State().D << " against " << oneByOne.State().D;
  }
}

TEST_F(CommandRunTest, PanelsAfterAStretchShowWhatTheLastRefreshShowed) {
  // A stretch without tests copies the state into the panels only when it
  // ends or a restore is about to change the state; each row ends the run
  // at another point between a refresh and a restore.
  const char* const rows[] = {
      "F[", "F[+F]", "[F]", "[F+]]", "[]", "F[F]F", "[F[+]-]", "F+F[[F]", "", "+",
  };
  for (const char* row : rows) {
    Turtle whole;
    Turtle oneByOne;
    whole.Reset(kDesignedClient);
    oneByOne.Reset(kDesignedClient);
    EXPECT_EQ(RunWhole(whole, row, 7, 30), "") << row;
    EXPECT_EQ(RunOneByOne(oneByOne, row, 7, 30), "") << row;
    const PanelTexts panels = whole.Status().Panels();
    EXPECT_TRUE(SameTurtle(whole, oneByOne)) << row << ": " << panels[0] << " " << panels[1]
                                             << " " << panels[2] << " " << panels[4];
  }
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
  cut.Reset(kDesignedClient);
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
  plain.Reset(kDesignedClient);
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
