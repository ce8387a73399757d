#include "StepFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "LSystem.h"
#include "LSystemRun.h"
#include "LSystemWalk.h"
#include "TextSource.h"
#include "Turtle.h"

namespace cherepakha {
namespace {

const LSystem kDragon{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}};

// The pixels of the positions a drawing reaches, as the reference sees them.
struct PixelBox {
  long double Left = INFINITY, Right = -INFINITY, Top = INFINITY, Bottom = -INFINITY;
};

// The obvious check with the turtle itself: it runs the text one command at
// a time, and the pixel of every position is looked at, which must lie
// within the area's margins; `box` gathers those pixels. The turtle is saved
// first and brought back after, so that one turtle serves every step; the
// texts here keep their brackets balanced, for which that changes nothing.
bool FitsOnTurtle(Turtle& turtle, double angle, double step, const std::string& text,
                  const FitArea& area = {}, PixelBox* box = nullptr) {
  const auto onArea = [&](const TTurtleState& state) {
    const long double column = std::nearbyint(static_cast<long double>(area.Width / 2) + state.X);
    const long double row = std::nearbyint(static_cast<long double>(area.Height / 2) - state.Y);
    if (box != nullptr) {
      box->Left = std::min(box->Left, column), box->Right = std::max(box->Right, column);
      box->Top = std::min(box->Top, row), box->Bottom = std::max(box->Bottom, row);
    }
    return column >= area.Margin && column <= area.Width - 1 - area.Margin &&
           row >= area.Margin && row <= area.Height - 1 - area.Margin;
  };
  turtle.Save();
  const int32_t start = turtle.SavedCount();
  bool fits = onArea(turtle.State());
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
      fits = onArea(turtle.State());
    }
  } catch (const std::exception&) {
    fits = false;
  }
  while (turtle.SavedCount() >= start) turtle.Restore();
  return fits;
}

// The step of three significant digits just above `step`, which has three.
double NextStepUp(double step) {
  const int exponent = static_cast<int>(std::floor(std::log10(step))) - 2;
  const long mantissa = std::lround(step / std::pow(10.0, exponent));
  return std::stod(std::to_string(mantissa + 1) + "e" + std::to_string(exponent));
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
    // Every other heading a multiple of 4 degrees, from which the turns of
    // every angle here are exact in double, as the passes then compute them.
    const double heading = std::uniform_real_distribution<double>(-360, 360)(random);
    const std::unique_ptr<Turtle> turtle =
        TurtleAt(std::uniform_real_distribution<double>(-190, 190)(random),
                 trial % 2 == 0 ? heading : 4 * std::round(heading / 4));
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

TEST(StepFitTest, CentredFitsTheLargestStepAndCentresTheDrawing) {
  const struct {
    const char* Exercises;
    FitArea Area;
  } areas[] = {
      {"the surface with the default margin", {400, 400, DefaultFitMargin(400, 400)}},
      {"the surface without a margin", {400, 400, 0}},
      {"a wide area", {1000, 600, 5}},
      {"a small odd area", {61, 40, 1}},
  };
  std::mt19937 random(13);
  int trial = 0;
  for (const SmallCase& row : kSmallCases) {
    for (const auto& area : areas) {
      // Every other heading a multiple of 4 degrees, whose turns are exact.
      const double anyHeading = std::uniform_real_distribution<double>(-180, 180)(random);
      const double heading = ++trial % 2 == 0 ? anyHeading : 4 * std::round(anyHeading / 4);
      SCOPED_TRACE(std::string(row.Exercises) + " on " + area.Exercises + ", heading " +
                   std::to_string(heading));
      // The turtle stands anywhere: a centred fit takes only its heading.
      const std::unique_ptr<Turtle> turtle =
          TurtleAt(std::uniform_real_distribution<double>(-150, 150)(random), heading);
      const std::string text = Expand(row.System, row.Rounds);
      TextSource commands(text);

      const StepFit fit =
          FitStep(turtle->State(), row.Angle, commands, FitPlace::Centred, area.Area);
      ASSERT_EQ(fit.Outcome, StepFitOutcome::Found);
      ASSERT_TRUE(fit.Start);
      EXPECT_LE(fit.Passes, 3);
      EXPECT_EQ(fit.Start->X, std::floor(fit.Start->X)) << "a whole pixel";
      EXPECT_EQ(fit.Start->Y, std::floor(fit.Start->Y)) << "a whole pixel";
      EXPECT_EQ(fit.Step, std::stod(fit.StepText));

      turtle->MoveTo(fit.Start->X, fit.Start->Y);
      PixelBox box;
      EXPECT_TRUE(FitsOnTurtle(*turtle, row.Angle, fit.Step, text, area.Area, &box))
          << fit.StepText << " from " << fit.Start->X << ", " << fit.Start->Y;
      // As many free pixels on one side as on the other, within one.
      const long double first = area.Area.Margin;
      const long double lastColumn = area.Area.Width - 1 - area.Area.Margin;
      const long double lastRow = area.Area.Height - 1 - area.Area.Margin;
      EXPECT_LE(std::fabs((box.Left - first) - (lastColumn - box.Right)), 1)
          << "columns " << box.Left << " to " << box.Right;
      EXPECT_LE(std::fabs((box.Top - first) - (lastRow - box.Bottom)), 1)
          << "rows " << box.Top << " to " << box.Bottom;

      // The next step up fits from no start near this one: between two
      // neighbouring steps the drawing's middle moves by a pixel or two.
      const double up = NextStepUp(fit.Step);
      for (int dx = -3; dx <= 3; ++dx) {
        for (int dy = -3; dy <= 3; ++dy) {
          turtle->MoveTo(fit.Start->X + dx, fit.Start->Y + dy);
          EXPECT_FALSE(FitsOnTurtle(*turtle, row.Angle, up, text, area.Area))
              << up << " fits from " << fit.Start->X + dx << ", " << fit.Start->Y + dy;
        }
      }
    }
  }
}

TEST(StepFitTest, CentredOutcomesWithoutAStep) {
  struct Row {
    const char* Exercises;
    std::string Text;
    double Angle;
    TTurtleState Turtle;
    FitArea Area;
    StepFitOutcome Outcome;
  };
  const FitArea surface{400, 400, 8};
  const Row rows[] = {
      {"no F", "+-[]X", 90, {}, surface, StepFitOutcome::AnyStepFits},
      {"nothing at all", "", 90, {}, surface, StepFitOutcome::AnyStepFits},
      {"1001 saved states, whatever the step", std::string(1001, '[') + "F", 90, {}, surface,
       StepFitOutcome::NothingFits},
      {"a heading that overflows", "++F", -1e308, {0, 0, 1.7e308, true}, surface,
       StepFitOutcome::NothingFits},
      {"margins that leave no pixel", "F+F", 90, {}, {400, 400, 200}, StepFitOutcome::NothingFits},
      {"margins that leave one pixel, which a tie keeps", "F+F", 90, {}, {401, 401, 200},
       StepFitOutcome::Found},
      {"the turtle off the surface does not matter", "F+F", 90, {1e6, -1e6, 0, true}, surface,
       StepFitOutcome::Found},
  };
  for (const Row& row : rows) {
    TextSource commands(row.Text);
    EXPECT_EQ(FitStep(row.Turtle, row.Angle, commands, FitPlace::Centred, row.Area).Outcome,
              row.Outcome)
        << row.Exercises;
  }
  // Where the margins keep columns 199 and 200, one move right starts on the
  // left one, 199 - 200 = -1, and may end at 200.5, which rounds to the even
  // 200; the row is the middle one's, 200 of 199 and 200 rounded to even.
  TextSource one("F");
  const StepFit twoColumns = FitStep({}, 90, one, FitPlace::Centred, {400, 400, 199});
  EXPECT_EQ(twoColumns.StepText, "1.5");
  EXPECT_EQ(twoColumns.Start, (FitStart{-1, 0}));
  // Where they keep column 200 alone, half a pixel ends on the tie 200.5.
  const StepFit oneColumn = FitStep({}, 90, one, FitPlace::Centred, {401, 401, 200});
  EXPECT_EQ(oneColumn.StepText, "0.5");
  EXPECT_EQ(oneColumn.Start, (FitStart{0, 0}));
}

TEST(StepFitTest, CentredStartsOfASimpleLine) {
  // Three moves right: with the step s the drawing spans 3s, and its middle
  // lands on the area's middle, column 199.5 of 0 to 399, or as near as a
  // whole start allows. The margins leave columns 8 to 391, X from -192.5 to
  // 191.5; the leftmost whole start is -192, so 3s may reach 383.5:
  // 3 x 127 = 381 fits, 3 x 128 = 384 does not.
  TextSource line("FFF");
  const StepFit fit = FitStep({}, 0, line, FitPlace::Centred, {400, 400, 8});
  ASSERT_EQ(fit.Outcome, StepFitOutcome::Found);
  EXPECT_EQ(fit.StepText, "127");
  // From -190 the line covers columns 10 to 391: 2 free before, 0 after.
  // From -191, columns 9 to 390: 1 and 1.
  EXPECT_EQ(fit.Start, (FitStart{-191, 0}));
  EXPECT_EQ(fit.Passes, 2);
}

// A system's expansion is walked by its blocks, each compiled once and
// played with the headings of a section worked out beforehand; its text,
// byte by byte. Both must fit alike, step, start and passes, and every step
// must fit or fail alike, for exact turns and inexact ones, brackets within
// a block and reaching below it, and headings whose grain turns are not
// exact from.
TEST(StepFitTest, EverySourceGivesTheSameFit) {
  const struct {
    const char* Exercises;
    LSystem System;
    uint32_t Rounds;
    double Angle;
    double Heading;
  } rows[] = {
      {"the dragon", kDragon, 12, 90, 33},
      {"Koch's curve, heading -0", {"F", {{'F', "F-F++F-F"}}}, 5, 60, -0.0},
      {"a plant at an exact angle", {"X", {{'X', "F+[[X]-X]-F[-FX]+X"}, {'F', "FF"}}}, 5, 22.5, 90},
      {"a plant at 25 degrees", {"X", {{'X', "F+[[X]-X]-F[-FX]+X"}, {'F', "FF"}}}, 5, 25, 0},
      {"a plant at an angle whose turns are not exact",
       {"X", {{'X', "F+[[X]-X]-F[-FX]+X"}, {'F', "FF"}}}, 5, 0.1, 0},
      {"restores below each block", {"[[[[[[X", {{'X', "]F[+XF-"}}}, 4, 45, 10},
      {"a save after a turn, restored in a later block", {"[[[[[[X", {{'X', "]-F[+XFX"}}}, 9, 45, 10},
      {"restores with nothing saved, after a turn", {"X", {{'X', "+F]-FFX"}}}, 400, 90, 0},
      {"a heading turns are not exact from", kDragon, 9, 90, 0.1},
      {"a turn-only symbol between moves", {"FA", {{'A', "+A-F-"}, {'F', "F+F"}}}, 7, 120, 30},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Exercises);
    const LSystemExpansion expansion{row.System, row.Rounds};
    const std::string text = Expand(row.System, row.Rounds);
    const TTurtleState turtle{12, -30, row.Heading, true};
    for (const FitPlace place : {FitPlace::FromTurtle, FitPlace::Centred}) {
      TextSource held(text);
      ExpansionSource walked(expansion);
      const StepFit fromText = FitStep(turtle, row.Angle, held, place, {400, 400, 8});
      const StepFit fromSystem = FitStep(turtle, row.Angle, walked, place, {400, 400, 8});
      ASSERT_EQ(fromText.Outcome, StepFitOutcome::Found);
      EXPECT_EQ(fromText.Outcome, fromSystem.Outcome);
      EXPECT_EQ(fromText.StepText, fromSystem.StepText);
      EXPECT_EQ(fromText.Start, fromSystem.Start);
      EXPECT_EQ(fromText.Passes, fromSystem.Passes);
      EXPECT_EQ(fromText.Start.has_value(), place == FitPlace::Centred);
    }
    // Steps around the fitted one, which stop passes part-way.
    const StepFit fit = FitStep(turtle, row.Angle, expansion);
    for (const double scale : {0.5, 0.99, 1.0, 1.01, 1.3, 4.0}) {
      TextSource held(text);
      ExpansionSource walked(expansion);
      const double step = fit.Step * scale;
      EXPECT_EQ(StepFits(turtle, row.Angle, step, held, FitArea{}),
                StepFits(turtle, row.Angle, step, walked, FitArea{}))
          << "step " << step;
    }
  }
}

// A command file that fails to read after its first piece.
class FailingSource final : public CommandSource {
 public:
  uint64_t Restart() override {
    Given_ = false;
    return 8;
  }
  std::size_t Next(std::span<char> buffer) override {
    if (Given_) return 0;
    Given_ = true;
    const std::string_view piece = "F+F+F+F+";
    std::copy(piece.begin(), piece.end(), buffer.begin());
    return piece.size();
  }
  std::optional<std::string> Failure() const override {
    return Given_ ? std::optional<std::string>("cannot read 'x': Input/output error")
                  : std::nullopt;
  }

 private:
  bool Given_ = false;
};

TEST(StepFitTest, ASourceThatFailsEndsTheFit) {
  for (const FitPlace place : {FitPlace::FromTurtle, FitPlace::Centred}) {
    FailingSource commands;
    const StepFit fit = FitStep({}, 90, commands, place, {400, 400, 8});
    EXPECT_EQ(fit.Outcome, StepFitOutcome::SourceFailed);
    EXPECT_EQ(fit.Passes, 1);
    EXPECT_FALSE(fit.Start);
  }
}

TEST(StepFitTest, DefaultMargins) {
  const struct {
    int64_t Width, Height, Margin;
  } rows[] = {
      {400, 400, 8}, {1000, 800, 16}, {100, 3000, 2}, {60, 60, 1},
      {49, 400, 1},  {3, 3, 1},       {2, 2, 0},       {1, 1, 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(DefaultFitMargin(row.Width, row.Height), row.Margin)
        << row.Width << " x " << row.Height;
  }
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

  // Centred alike.
  ExpansionSource commands(dragon);
  CancelAfter centredNever(UINT64_MAX);
  const StepFit centred =
      FitStep({}, 90, commands, FitPlace::Centred, {400, 400, 8}, &centredNever);
  ASSERT_EQ(centred.Outcome, StepFitOutcome::Found);
  EXPECT_EQ(centredNever.Done(), centredNever.Total());
  EXPECT_EQ(centredNever.Total(), length * static_cast<uint64_t>(std::max(3, centred.Passes)));
  CancelAfter centredSoon(10);
  const StepFit centredCancelled =
      FitStep({}, 90, commands, FitPlace::Centred, {400, 400, 8}, &centredSoon);
  EXPECT_EQ(centredCancelled.Outcome, StepFitOutcome::Cancelled);
  EXPECT_EQ(centredCancelled.Passes, 1) << "stopped while measuring";
  EXPECT_FALSE(centredCancelled.Start);
}

}  // namespace
}  // namespace cherepakha
