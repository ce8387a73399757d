#include "StepFit.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "LSystem.h"
#include "LSystemWalk.h"
#include "Turtle.h"

namespace cherepakha {
namespace {

const LSystem kDragon{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}};

// The obvious check with the turtle itself: it runs the text one command at
// a time, and the pixel of every position is looked at. The turtle is saved
// first and brought back after, so that one turtle serves every step; the
// texts here keep their brackets balanced, for which that changes nothing.
bool FitsOnTurtle(Turtle& turtle, double angle, double step, const std::string& text) {
  const auto onSurface = [](const TTurtleState& state) {
    const long double column = std::nearbyint(200.0L + state.X);
    const long double row = std::nearbyint(200.0L - state.Y);
    return column >= 0 && column <= 399 && row >= 0 && row <= 399;
  };
  turtle.Save();
  const int32_t start = turtle.SavedCount();
  bool fits = onSurface(turtle.State());
  try {
    for (std::size_t i = 0; fits && i < text.size(); ++i) {
      switch (text[i]) {
        case 'F': turtle.GoAhead(step); break;
        case '+': turtle.TurnRight(angle); break;
        case '-': turtle.TurnRight(-angle); break;
        case '[': turtle.Save(); break;
        case ']': turtle.Restore(); break;
        default: continue;
      }
      fits = onSurface(turtle.State());
    }
  } catch (const std::exception&) {
    fits = false;
  }
  while (turtle.SavedCount() >= start) turtle.Restore();
  return fits;
}

// A turtle somewhere on the surface, heading anywhere.
std::unique_ptr<Turtle> TurtleAt(double x, double heading) {
  auto turtle = std::make_unique<Turtle>();
  turtle->Reset(kDesignedClient);
  turtle->GoAhead(x);
  turtle->TurnRight(-90);
  turtle->GoAhead(x / 3);
  turtle->TurnRight(90 - heading);
  return turtle;
}

struct SmallCase {
  const char* Exercises;
  LSystem System;
  uint32_t Rounds;
  double Angle;
};

const SmallCase kSmallCases[] = {
    {"the dragon", kDragon, 6, 90},
    {"Koch's curve at 60 degrees", {"F", {{'F', "F-F++F-F"}}}, 3, 60},
    {"a plant: brackets bring positions back", {"X", {{'X', "F+[[X]-X]-F[-FX]+X"}, {'F', "FF"}}}, 3,
     25},
    {"an odd angle", {"F", {{'F', "F+F--F+F"}}}, 3, 37.5},
    {"a straight line", {"F", {{'F', "FF"}}}, 5, 0},
};

TEST(StepFitTest, SmallSystemsMatchABruteForceSearch) {
  std::mt19937 random(7);
  for (const SmallCase& row : kSmallCases) {
    for (int start = 0; start < 4; ++start) {
      const double x = std::uniform_real_distribution<double>(-150, 150)(random);
      const double heading = std::uniform_real_distribution<double>(-180, 180)(random);
      SCOPED_TRACE(std::string(row.Exercises) + " from x " + std::to_string(x) + ", heading " +
                   std::to_string(heading));
      const std::unique_ptr<Turtle> turtle = TurtleAt(x, heading);
      const std::string text = Expand(row.System, row.Rounds);
      const LSystemExpansion expansion{row.System, row.Rounds};

      const StepFit fit = FitStep(turtle->State(), row.Angle, expansion);
      ASSERT_EQ(fit.Outcome, StepFitOutcome::Found);
      EXPECT_LE(fit.Passes, 3);
      EXPECT_TRUE(FitsOnTurtle(*turtle, row.Angle, fit.Step, text)) << fit.StepText;
      EXPECT_EQ(fit.Step, std::stod(fit.StepText));

      // Brute force: the largest decade whose smallest step fits, then every
      // step of three significant digits in it from the top down, until the
      // first that fits, which must be the answer.
      int exponent = 2;
      while (exponent > -6 && !FitsOnTurtle(*turtle, row.Angle, 100 * std::pow(10.0, exponent), text)) {
        --exponent;
      }
      double found = 0;
      {
        for (int mantissa = 999; mantissa >= 100; --mantissa) {
          const double step = std::stod(std::to_string(mantissa) + "e" + std::to_string(exponent));
          if (FitsOnTurtle(*turtle, row.Angle, step, text)) {
            found = step;
            break;
          }
        }
      }
      EXPECT_EQ(fit.Step, found) << "found " << fit.StepText;
    }
  }
}

TEST(StepFitTest, StepFitsAgreesWithTheTurtle) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 200; ++trial) {
    const SmallCase& row = kSmallCases[trial % std::size(kSmallCases)];
    const std::unique_ptr<Turtle> turtle =
        TurtleAt(std::uniform_real_distribution<double>(-190, 190)(random),
                 std::uniform_real_distribution<double>(-360, 360)(random));
    const double step = std::exp(std::uniform_real_distribution<double>(-3, 5)(random));
    const std::string text = Expand(row.System, row.Rounds);
    EXPECT_EQ(StepFits(turtle->State(), row.Angle, step, {row.System, row.Rounds}),
              FitsOnTurtle(*turtle, row.Angle, step, text))
        << row.Exercises << ", step " << step;
  }
}

TEST(StepFitTest, OutcomesWithoutAStep) {
  const TTurtleState centre;
  struct Row {
    const char* Exercises;
    TTurtleState Start;
    LSystemExpansion Expansion;
    double Angle;
    StepFitOutcome Outcome;
  };
  const Row rows[] = {
      {"no F", centre, {{"+-[]X", {}}, 0}, 90, StepFitOutcome::AnyStepFits},
      {"an empty expansion", centre, {{"X", {{'X', ""}}}, 3}, 90, StepFitOutcome::AnyStepFits},
      {"the start off the surface", {300, 0, 0, true}, {{"F", {}}, 0}, 90, StepFitOutcome::NothingFits},
      {"1001 saved states, whatever the step", centre, {{std::string(1001, '[') + "F", {}}, 0}, 90,
       StepFitOutcome::NothingFits},
      {"a heading that overflows", {0, 0, 1.7e308, true}, {{"++F", {}}, 0}, -1e308,
       StepFitOutcome::NothingFits},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FitStep(row.Start, row.Angle, row.Expansion).Outcome, row.Outcome) << row.Exercises;
  }
}

TEST(StepFitTest, StepTexts) {
  // One move right: the pixel's column, 200 + X rounded (ties to even), must
  // stay below 399.5, so from X = 199.4 a step of 0.1 already leaves.
  struct Row {
    double X;
    std::string Text;
  };
  const Row rows[] = {
      {0, "199"},
      {199.4, "0.0999"},
      {199.5 - 1.234e-7, "1.23e-7"},
      {-200, "399"},
  };
  for (const Row& row : rows) {
    const StepFit fit = FitStep({row.X, 0, 0, true}, 90, {{"F", {}}, 0});
    ASSERT_EQ(fit.Outcome, StepFitOutcome::Found) << row.X;
    EXPECT_EQ(fit.StepText, row.Text) << row.X;
  }
  // 2^20 moves right from the centre: 199.5 / 2^20 is 0.000190…
  const StepFit far = FitStep({0, 0, 0, true}, 90, {{"F", {{'F', "FF"}}}, 20});
  ASSERT_EQ(far.Outcome, StepFitOutcome::Found);
  EXPECT_EQ(far.StepText, "0.00019");
}

class CancelAfter final : public RunControl {
 public:
  explicit CancelAfter(uint64_t done) : Limit_(done) {}
  uint64_t LastTotal = 0;

 protected:
  void OnProgress(uint64_t done, uint64_t total) override {
    LastTotal = total;
    if (done >= Limit_) Cancel();
  }

 private:
  uint64_t Limit_;
};

TEST(StepFitTest, ProgressCountsEveryPassAndACancelStops) {
  const LSystemExpansion dragon{kDragon, 14};
  const uint64_t length = ExpansionLength(dragon.System, dragon.Rounds);
  CancelAfter never(UINT64_MAX);
  const StepFit fit = FitStep({}, 90, dragon, &never);
  ASSERT_EQ(fit.Outcome, StepFitOutcome::Found);
  EXPECT_EQ(never.Done(), never.Total());
  EXPECT_EQ(never.Total(), length * static_cast<uint64_t>(std::max(3, fit.Passes)));

  CancelAfter soon(length + 10);
  const StepFit cancelled = FitStep({}, 90, dragon, &soon);
  EXPECT_EQ(cancelled.Outcome, StepFitOutcome::Cancelled);
  EXPECT_EQ(cancelled.Passes, 2) << "stopped in the first check";
  EXPECT_LT(soon.Done(), 2 * length);
}

}  // namespace
}  // namespace cherepakha
