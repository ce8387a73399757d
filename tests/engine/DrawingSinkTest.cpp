#include "DrawingSink.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "BitSurface.h"
#include "CommandRun.h"
#include "LSystem.h"
#include "LSystemRun.h"
#include "RunChecks.h"
#include "Turtle.h"

namespace cherepakha {
namespace {

// One thing a sink was told; positions and headings as bits, so that -0 and
// +0 differ.
struct Heard {
  enum class Kind { Reset, Jump, Line } What;
  uint64_t X = 0;
  uint64_t Y = 0;
  uint64_t Heading = 0;
  ClientSize Client;
  bool operator==(const Heard&) const = default;
};

Heard Line(double x, double y, double heading) {
  return {Heard::Kind::Line, std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(y),
          std::bit_cast<uint64_t>(heading), {}};
}
Heard Jump(double x, double y) {
  return {Heard::Kind::Jump, std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(y), 0, {}};
}
Heard ResetTo(ClientSize client) {
  return {Heard::Kind::Reset, 0, 0, 0, client};
}

class RecordingSink final : public DrawingSink {
 public:
  void Reset(ClientSize client) noexcept override { Record.push_back(ResetTo(client)); }
  void JumpTo(double x, double y) noexcept override { Record.push_back(Jump(x, y)); }
  void LineTo(double x, double y, double heading) noexcept override {
    Record.push_back(Line(x, y, heading));
  }
  std::vector<Heard> Record;
};

// `text` written `times` times over.
std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// Runs `commands` one at a time through the turtle's own methods, without a
// sink, and writes down what a sink should be told: a line for each move
// that succeeds, a jump for each restore of a saved state that succeeds,
// nothing for a failure, which ends the run.
std::vector<Heard> ExpectedOneByOne(Turtle& turtle, const std::string& commands, double step,
                                   double angle) {
  std::vector<Heard> expected;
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
      {"turns not exact in double", Repeated("F+F+F[-F-F]F", 300), 2.5, 0.1},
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
    std::vector<Heard> expected{ResetTo(kDesignedClient)};
    const std::vector<Heard> moves = ExpectedOneByOne(plain, row.Commands, row.Step, row.Angle);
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
  const std::vector<Heard> expected{ResetTo({300, 200}), Jump(5, 0), Jump(-7, 2.5),
                                   ResetTo(kDesignedClient)};
  EXPECT_EQ(sink.Record, expected);
}

// Whether two bit surfaces of one size hold the same pixels and current
// point, every row.
bool SamePoster(const BitSurface& a, const BitSurface& b) {
  std::vector<uint8_t> rowA(a.BytesPerRow());
  std::vector<uint8_t> rowB(b.BytesPerRow());
  for (int64_t y = 0; y < a.Height(); ++y) {
    a.CopyRow(y, rowA.data());
    b.CopyRow(y, rowB.data());
    if (rowA != rowB) return false;
  }
  return true;
}

// A poster drawn in place of the surface, from the turtle's own loops, holds
// what a poster told every move as a sink holds: every kind of stretch, the
// compiled play of an L-system's pieces, lifts and errors part-way. The
// turtle ends as a turtle drawing on its surface ends, and its surface keeps
// what the reset left there.
TEST(DrawingSinkTest, APosterInPlaceOfTheSurfaceDrawsWhatATellingSinkDraws) {
  const LSystem dragon{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}};
  const LSystem plant{"X", {{'X', "F+[[X]-X]-F[-FX]+X"}, {'F', "FF"}}};
  const struct {
    const char* What;
    std::string Commands;  // or, when empty, the system
    const LSystem* System;
    uint32_t Rounds;
    double Step;
    double Angle;
  } rows[] = {
      {"brackets and exact turns", "F+F-[F+FF]F[-F]+F]]", nullptr, 0, 3, 90},
      // 0.1 has its lowest set bit at 2^-55: a stretch that may turn past
      // 128 degrees from 0 turns in extended precision.
      {"turns not exact in double", Repeated("F+F+F[-F-F]F", 300), nullptr, 0, 2.5, 0.1},
      {"long lines across the poster's edge", "F+F+[F]F-F-F", nullptr, 0, 430, 75},
      {"Y overflows part-way", "FF-F", nullptr, 0, 1e308, 90},
      {"lines far out of the 64-bit pixel range's middle", "F+F[-F]F", nullptr, 0, 3e18, 30},
      {"too many saves", "F" + std::string(kMaxSavedStates + 2, '[') + "F", nullptr, 0, 1, 1},
      {"the dragon played compiled, below a pixel", "", &dragon, 14, 0.7, 90},
      {"the dragon played compiled, long steps", "", &dragon, 10, 9, 90},
      {"the plant, brackets and inexact turns", "", &plant, 5, 4, 25},
  };
  const ClientSize client{1153, 879};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.What);
    Turtle inPlace;
    Turtle telling;
    Turtle plain;
    BitSurface drawn(1000, 800);
    BitSurface told(1000, 800);
    for (Turtle* turtle : {&inPlace, &telling, &plain}) turtle->Reset(client);
    const Surface resetOnly = plain.Canvas();
    inPlace.DrawOnPoster(&drawn);
    telling.AttachSink(&told);
    for (Turtle* turtle : {&inPlace, &telling, &plain}) {
      try {
        turtle->MoveTo(-31.5, 17.25);  // a lift, told as a jump
        if (row.System != nullptr) {
          RunLSystem(*turtle, LSystemExpansion{*row.System, row.Rounds}, row.Step, row.Angle);
        } else {
          RunCommands(*turtle, row.Commands, row.Step, row.Angle);
        }
      } catch (const ReportedError&) {
      }
    }
    EXPECT_TRUE(SamePoster(drawn, told));
    EXPECT_TRUE(SameTurtle(telling, plain));
    EXPECT_EQ(inPlace.Canvas().CurrentPoint(), plain.Canvas().CurrentPoint());
    EXPECT_EQ(std::memcmp(inPlace.Canvas().Bits(), resetOnly.Bits(),
                          sizeof(Pixel) * kSurfaceSize * kSurfaceSize),
              0);
    EXPECT_EQ(inPlace.Status().Panels(), plain.Status().Panels());
    EXPECT_EQ(inPlace.SavedCount(), plain.SavedCount());
    EXPECT_EQ(std::bit_cast<uint64_t>(inPlace.State().X), std::bit_cast<uint64_t>(plain.State().X));
    EXPECT_EQ(std::bit_cast<uint64_t>(inPlace.State().Y), std::bit_cast<uint64_t>(plain.State().Y));
  }
}

}  // namespace
}  // namespace cherepakha
