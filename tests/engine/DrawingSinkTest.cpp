#include "DrawingSink.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "CommandRun.h"
#include "RunChecks.h"
#include "Turtle.h"

namespace cherepakha {
namespace {

// One thing a sink was told; positions and headings as bits, so that -0 and
// +0 differ.
struct Told {
  enum class Kind { Reset, Jump, Line } What;
  uint64_t X = 0;
  uint64_t Y = 0;
  uint64_t Heading = 0;
  ClientSize Client;
  bool operator==(const Told&) const = default;
};

Told Line(double x, double y, double heading) {
  return {Told::Kind::Line, std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(y),
          std::bit_cast<uint64_t>(heading), {}};
}
Told Jump(double x, double y) {
  return {Told::Kind::Jump, std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(y), 0, {}};
}
Told ResetTo(ClientSize client) {
  return {Told::Kind::Reset, 0, 0, 0, client};
}

class RecordingSink final : public DrawingSink {
 public:
  void Reset(ClientSize client) noexcept override { Record.push_back(ResetTo(client)); }
  void JumpTo(double x, double y) noexcept override { Record.push_back(Jump(x, y)); }
  void LineTo(double x, double y, double heading) noexcept override {
    Record.push_back(Line(x, y, heading));
  }
  std::vector<Told> Record;
};

// Runs `commands` one at a time through the turtle's own methods, without a
// sink, and writes down what a sink should be told: a line for each move
// that succeeds, a jump for each restore of a saved state that succeeds,
// nothing for a failure, which ends the run.
std::vector<Told> ExpectedOneByOne(Turtle& turtle, const std::string& commands, double step,
                                   double angle) {
  std::vector<Told> expected;
  try {
    for (const char command : commands) {
      switch (command) {
        case 'F':
          turtle.GoAhead(step);
          expected.push_back(Line(turtle.State().X, turtle.State().Y, turtle.State().D));
          break;
        case '+': turtle.TurnRight(angle); break;
        case '-': turtle.TurnRight(-angle); break;
        case '[': turtle.Save(); break;
        case ']': {
          const bool restores = turtle.SavedCount() > 0;
          turtle.Restore();
          if (restores) expected.push_back(Jump(turtle.State().X, turtle.State().Y));
          break;
        }
        default: break;
      }
    }
  } catch (const ReportedError&) {
  }
  return expected;
}

TEST(DrawingSinkTest, ASinkIsToldEveryMoveTheSurfaceGetsAndNothingElse) {
  // Each row runs in a different kind of stretch: with every test, without
  // tests, with exact turns, and with an error that ends it part-way.
  const struct {
    const char* What;
    std::string Commands;
    double Step;
    double Angle;
  } rows[] = {
      {"brackets and exact turns", "F+F-[F+FF]F[-F]+F]]", 3, 90},
      {"inexact turns", "F+F+F[-F-F]F", 2.5, 0.1},
      {"steps below a pixel and zero steps", "FF+F[F]FF", 0.3, 45},
      {"zero step", "F[F]F", 0, 30},
      {"Y overflows part-way", "FF-F", 1e308, 90},
      {"a restore outside the pixel range", "[+F[]", 1e308, 90},
      {"too many saves", "F" + std::string(kMaxSavedStates + 2, '[') + "F", 1, 1},
      {"a long free stretch", std::string(20000, 'F') + "+" + std::string(20000, 'F'), 0.01, 60},
  };
  for (const auto& row : rows) {
    Turtle told;
    Turtle plain;
    told.Reset(kDesignedClient);
    plain.Reset(kDesignedClient);
    RecordingSink sink;
    told.AttachSink(&sink);
    try {
      RunCommands(told, row.Commands, row.Step, row.Angle);
    } catch (const ReportedError&) {
    }
    std::vector<Told> expected{ResetTo(kDesignedClient)};
    const std::vector<Told> moves = ExpectedOneByOne(plain, row.Commands, row.Step, row.Angle);
    expected.insert(expected.end(), moves.begin(), moves.end());
    EXPECT_EQ(sink.Record, expected) << row.What;
    EXPECT_TRUE(SameTurtle(told, plain)) << row.What;
  }
}

TEST(DrawingSinkTest, ResetsAndLiftsAreToldAndALateSinkLearnsWhereTheTurtleStands) {
  Turtle turtle;
  turtle.Reset({300, 200});
  turtle.GoAhead(5);
  RecordingSink sink;
  turtle.AttachSink(&sink);
  turtle.MoveTo(-7, 2.5);
  turtle.Reset(kDesignedClient);
  turtle.AttachSink(nullptr);
  turtle.GoAhead(1);
  const std::vector<Told> expected{ResetTo({300, 200}), Jump(5, 0), Jump(-7, 2.5),
                                   ResetTo(kDesignedClient)};
  EXPECT_EQ(sink.Record, expected);
}

}  // namespace
}  // namespace cherepakha
