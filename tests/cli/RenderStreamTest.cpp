// Runs the built cherepakha-render on streamed L-systems: against the same
// text from a file, interrupted, with writes that fail, and on a terminal.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "LSystemWalk.h"
#include "RenderProcess.h"
#include "TempDir.h"

namespace cherepakha {
namespace {

using namespace std::chrono_literals;

// The arguments that type `expansion`: --axiom, --rule... --iterations.
std::vector<std::string> SystemArgs(const LSystemExpansion& expansion) {
  std::vector<std::string> args = {"--axiom", expansion.System.Axiom};
  for (const LSystemRule& rule : expansion.System.Rules) {
    args.insert(args.end(), {"--rule", std::string(1, rule.Symbol) + "=" + rule.Replacement});
  }
  args.insert(args.end(), {"--iterations", std::to_string(expansion.Rounds)});
  return args;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const LSystem kDragon{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}};

struct StreamCase {
  const char* Exercises;
  std::vector<std::string> Fields;  // --ahead and --right
  LSystemExpansion Expansion;
  int Status;
};

const StreamCase kStreamCases[] = {
    {"the dragon", {"--ahead", "2", "--right", "90"}, {kDragon, 13}, 0},
    {"the plant",
     {"--ahead", "1", "--right", "25"},
     {{"X", {{'X', "F+[[X]-X]-F[-FX]+X"}, {'F', "FF"}}}, 6},
     0},
    {"zero rounds", {"--ahead", "10", "--right", "90"}, {kDragon, 0}, 0},
    {"rules that erase",
     {"--ahead", "4", "--right", "60"},
     {{"FXFX", {{'X', ""}, {'F', "F-F+"}}}, 7},
     0},
    {"1000 saved states and one more",
     {"--ahead", "1", "--right", "10"},
     {{"X", {{'X', "[F+X"}}}, 1200},
     1},
    {"a floating-point error part-way",
     {"--ahead", "1e303", "--right", "0"},
     {{"F", {{'F', "FF"}}}, 18},
     1},
};

TEST(RenderStream, RunsAndSavesWhatItsTextFileGives) {
  for (const StreamCase& row : kStreamCases) {
    SCOPED_TRACE(row.Exercises);
    const TempDir dir;
    const std::string text = Expand(row.Expansion.System, row.Expansion.Rounds);
    const std::string file = dir.Write("commands.txt", text);
    const RunResult streamed = RunRender(
        dir, Joined(row.Fields,
                    Joined(SystemArgs(row.Expansion), {"run", "-o", dir.File("streamed.png"),
                                                       "--save-algo", dir.File("saved.txt")})));
    const RunResult fromFile = RunRender(
        dir, Joined(row.Fields, {"--algo-file", file, "run", "-o", dir.File("from-file.png"),
                                 "--save-algo", dir.File("saved-from-file.txt")}));
    EXPECT_EQ(streamed.Status, row.Status) << streamed.Err;
    EXPECT_EQ(streamed.Status, fromFile.Status);
    EXPECT_EQ(streamed.Out, fromFile.Out);
    EXPECT_EQ(streamed.Err, fromFile.Err);
    const std::string picture = ReadAll(dir.File("streamed.png"));
    EXPECT_FALSE(picture.empty());
    EXPECT_TRUE(picture == ReadAll(dir.File("from-file.png"))) << "the pictures differ";
    EXPECT_TRUE(ReadAll(dir.File("saved.txt")) == text) << "--save-algo wrote something else";
    EXPECT_TRUE(ReadAll(dir.File("saved-from-file.txt")) == text)
        << "--save-algo of the file wrote something else";
  }
}

// Long enough that a signal half a second in finds it running: 2^28 - 2
// commands.
// A slow curve on which every move has a heading never met before, so that
// each move pays for a sine and a cosine: the slowest commands there are,
// whatever the engine remembers. 2^(n+1) - 1 commands for n rounds.
const LSystem kDrift = {"F", {{'F', "F+F"}}};
const std::vector<std::string> kDriftFields = {"--ahead", "0.0001", "--right",
                                               "0.00000011920928955078125"};

// Minutes of work on any machine, so that a signal always comes first.
const std::vector<std::string> kLongRun =
    Joined(kDriftFields, Joined(SystemArgs({kDrift, 30}), {"run"}));

TEST(RenderStream, InterruptedRunLeavesExistingFilesAsTheyWere) {
  const std::string precious("precious\n\x00\xff", 11);
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    const TempDir dir;
    dir.Write("keep.png", precious);
    dir.Write("keep.txt", precious);
    const RunResult result = RunRender(
        dir, Joined(kLongRun, {"-o", dir.File("keep.png"), "--save-algo", dir.File("keep.txt")}),
        RunOptions().Interrupt(signal, 500ms));
    EXPECT_EQ(result.Signal, signal) << "ended by the signal, at once";
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "");
    EXPECT_TRUE(ReadAll(dir.File("keep.png")) == precious);
    EXPECT_TRUE(ReadAll(dir.File("keep.txt")) == precious);
    EXPECT_EQ(Names(dir),
              (std::set<std::string>{"keep.png", "keep.txt", "stderr", "stdin", "stdout"}));
  }
}

TEST(RenderStream, FailedWriteLeavesExistingFileAsItWas) {
  const std::string precious = "precious\n";
  // Files may grow to 2 blocks of 512 bytes: too small for the picture and
  // for the saved commands. SIGXFSZ is ignored, so the write fails instead.
  const std::string limited = "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"";
  const std::vector<std::string> fields = {"--ahead", "3", "--right", "90"};
  const struct {
    const char* Exercises;
    std::vector<std::string> Output;
    std::string Failed;  // the file that cannot be written
  } rows[] = {
      {"the picture", {"-o", "{keep}"}, "keep"},
      {"the saved commands", {"--save-algo", "{keep}"}, "keep"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Exercises);
    const TempDir dir;
    const std::string keep = dir.Write("keep", precious);
    std::vector<std::string> args = Joined(fields, Joined(SystemArgs({kDragon, 14}), {"run"}));
    args.insert(args.end(), {row.Output[0], keep});
    const RunResult result = RunRender(dir, args, RunOptions().Through(limited));
    EXPECT_EQ(result.Status, 2);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "cherepakha-render: cannot write '" + keep + "': File too large\n");
    EXPECT_EQ(ReadAll(keep), precious);
    EXPECT_EQ(Names(dir), (std::set<std::string>{"keep", "stderr", "stdin", "stdout"}));
  }
}

TEST(RenderStream, AFailedFileReplacesNeitherFile) {
  // The blank picture of a step of 0 (1.4 kB) fits in 8 blocks of 512
  // bytes; the saved commands (64 kB) do not, and the picture must then stay
  // as it was too.
  const std::string precious = "precious\n";
  const std::string limited = "trap '' XFSZ; ulimit -f 8; exec \"$0\" \"$@\"";
  const TempDir dir;
  const std::string picture = dir.Write("keep.png", precious);
  const std::string commands = dir.Write("keep.txt", precious);
  const std::vector<std::string> args =
      Joined({"--ahead", "0", "--right", "90"},
             Joined(SystemArgs({kDragon, 14}), {"run", "-o", picture, "--save-algo", commands}));
  const RunResult result = RunRender(dir, args, RunOptions().Through(limited));
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Err, "cherepakha-render: cannot write '" + commands + "': File too large\n");
  EXPECT_EQ(ReadAll(picture), precious);
  EXPECT_EQ(ReadAll(commands), precious);
  EXPECT_EQ(Names(dir),
            (std::set<std::string>{"keep.png", "keep.txt", "stderr", "stdin", "stdout"}));
}

// Counts the progress lines in what a terminal received: each begins with a
// carriage return and holds " of ".
int ProgressLines(const std::string& err) {
  int lines = 0;
  for (std::size_t at = err.find('\r'); at != std::string::npos; at = err.find('\r', at + 1)) {
    const std::size_t end = err.find('\r', at + 1);
    if (err.substr(at, end - at).find(" of ") != std::string::npos) ++lines;
  }
  return lines;
}

TEST(RenderStream, ProgressLineShowsOnATerminalOnlyAndIsGoneAtTheEnd) {
  // Some seconds of work: 2^26 - 1 commands, half of them moves.
  const std::vector<std::string> args =
      Joined(kDriftFields, Joined(SystemArgs({kDrift, 25}), {"run"}));
  const TempDir dir;
  const RunResult plain = RunRender(dir, args);
  EXPECT_EQ(plain.Status, 0);
  EXPECT_EQ(plain.Err, "") << "nothing changes without a terminal";

  // Stopped early for longer than the quiet second, so the line shows on a
  // machine of any speed: the clock goes on while the process waits.
  const RunResult shown = RunRender(dir, args, RunOptions().Stopped(200ms, 1300ms).OnTerminal());
  EXPECT_EQ(shown.Status, 0);
  EXPECT_EQ(shown.Out, plain.Out);
  EXPECT_GE(ProgressLines(shown.Err), 1) << shown.Err;
  EXPECT_NE(shown.Err.find(" of 67108863 "), std::string::npos) << "the total, counted ahead";
  // The last thing written returns to the line's start and erases it.
  EXPECT_TRUE(shown.Err.ends_with("\r\x1b[K")) << shown.Err;

  // Interrupted, the line goes too.
  const RunResult interrupted =
      RunRender(dir, kLongRun, RunOptions().Interrupt(SIGINT, 1600ms).OnTerminal());
  EXPECT_EQ(interrupted.Signal, SIGINT);
  EXPECT_GE(ProgressLines(interrupted.Err), 1) << interrupted.Err;
  EXPECT_TRUE(interrupted.Err.ends_with("\r\x1b[K")) << interrupted.Err;
}

}  // namespace
}  // namespace cherepakha
