/*
 * Checks that running an L-system straight from its rules leaves a turtle exactly as running its
 * built text does. Each row of the table goes twice through RunWith, once by RunLSystem and once
 * by RunCommands on the expanded string, each time on a fresh turtle reset to the same client
 * size. The two outcomes are then compared by Differences, whose empty string means they agree.
 * This repeats for several cancel points, so a run that is cut short must stop at the same command
 * both ways.
 */
#include "LSystemRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "LSystemWalk.h"
#include "ReportedError.h"
#include "RunChecks.h"

namespace cherepakha {
namespace {

// Everything a run leaves that anyone can see.
struct Outcome {
  std::optional<RunOutcome> Ended;  // nullopt when an error ended the run
  std::string Error;
  std::unique_ptr<Turtle> After = std::make_unique<Turtle>();
  uint64_t ControlDone = 0;
  uint64_t ControlTotal = 0;
};

// A nullopt `cancelAfter` hands `run` a null control, which is a case of its own beside a control
// that never cancels.
template <typename RunFunction>
Outcome RunWith(RunFunction run, std::optional<uint64_t> cancelAfter) {
  Outcome outcome;
  outcome.After->Reset(kDesignedClient);
  // Built even when there is no limit, so that its counters can be read below; the 0 then has no
  // effect, as `run` gets nullptr.
  CancelAfter control(cancelAfter.value_or(0));
  try {
    outcome.Ended = run(*outcome.After, cancelAfter ? &control : nullptr);
  } catch (const ReportedError& error) {
    outcome.Error = error.what();
  }
  // Read after the catch, so that a run ended by an error still records how far its control got.
  outcome.ControlDone = control.Done();
  outcome.ControlTotal = control.Total();
  return outcome;
}

// What differs between two runs, or "".
std::string Differences(const Outcome& streamed, const Outcome& text) {
  std::string out;
  if (streamed.Ended != text.Ended) out += "outcome; ";
  if (streamed.Error != text.Error)
    out += "error '" + streamed.Error + "' vs '" + text.Error + "'; ";
  if (!SameTurtle(*streamed.After, *text.After)) out += "the turtles differ; ";
  if (streamed.ControlDone != text.ControlDone) {
    out += "stopped at " + std::to_string(streamed.ControlDone) + " vs " +
           std::to_string(text.ControlDone) + "; ";
  }
  if (streamed.ControlTotal != text.ControlTotal) out += "total; ";
  return out;
}

struct RunCase {
  const char* Exercises;
  LSystemExpansion Expansion;
  double Step;
  double Angle;
  const char* Error;  // the error the run must end with, "" for none
};

const LSystem kDragon{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}};
const LSystem kPlant{"X", {{'X', "F+[[X]-X]-F[-FX]+X"}, {'F', "FF"}}};

// Rounds are chosen by where the error falls. In "AX", A grows to 80001 bytes after 40000 rounds,
// so the first '[' comes after byte 65536. Turns of 1e305 pass the largest double, about
// 1.7977e308, near the 1798th of 5000.
const RunCase kRuns[] = {
    {"the dragon, several pieces long", {kDragon, 16}, 0.7, 90, ""},
    {"the plant, brackets deep", {kPlant, 6}, 1.5, 25, ""},
    {"zero rounds run the axiom", {{"F+F+F+F", {{'F', "FF"}}}, 0}, 10, 90, ""},
    {"an empty expansion", {{"X", {{'X', ""}}}, 3}, 10, 90, ""},
    {"erasing rules", {{"FXFX", {{'X', ""}, {'F', "F-F+"}}}, 8}, 2, 60, ""},
    {"1000 saved states and one more",
     {{"X", {{'X', "[F+X"}}}, 1500},
     1,
     7,
     "Слишком много сохраненных состояний"},
    {"a full stack far into the run, past the first piece",
     {{"AX", {{'A', "AF+"}, {'X', "[X"}}}, 40000},
     0.01,
     1,
     "Слишком много сохраненных состояний"},
    {"the position leaves the pixel range part-way",
     {{"F", {{'F', "FF"}}}, 18},
     1e303,
     0,
     "Invalid floating point operation"},
    {"the heading overflows part-way",
     {{"X", {{'X', "X+"}}}, 5000},
     1,
     1e305,
     "Floating point overflow"},
};

TEST(RunLSystem, LeavesWhatTheBuiltTextLeaves) {
  for (const RunCase& row : kRuns) {
    SCOPED_TRACE(row.Exercises);
    const std::string text = Expand(row.Expansion.System, row.Expansion.Rounds);
    // Without a control, with one that never cancels, and with cancels in
    // the first piece, on a piece's edge and several pieces in.
    for (const std::optional<uint64_t> cancel :
         {std::optional<uint64_t>{}, std::optional<uint64_t>{UINT64_MAX},
          std::optional<uint64_t>{10000}, std::optional<uint64_t>{65536},
          std::optional<uint64_t>{200000}}) {
      SCOPED_TRACE(cancel ? "cancel after " + std::to_string(*cancel) : "no control");
      const Outcome streamed = RunWith(
          [&](Turtle& turtle, RunControl* control) {
            return RunLSystem(turtle, row.Expansion, row.Step, row.Angle, control);
          },
          cancel);
      const Outcome fromText = RunWith(
          [&](Turtle& turtle, RunControl* control) {
            return RunCommands(turtle, text, row.Step, row.Angle, control);
          },
          cancel);
      EXPECT_EQ(Differences(streamed, fromText), "");
      // A cancel may end the run before its error is reached, so the expected error is checked
      // only for runs left to finish.
      if (!cancel || *cancel == UINT64_MAX) {
        EXPECT_EQ(streamed.Error, row.Error);
      }
    }
  }
}

}  // namespace
}  // namespace cherepakha
