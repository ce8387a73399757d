// The built renderer killed with SIGKILL, which no handler sees: while it
// runs or while it writes, it leaves no file behind and every target as it
// was, because its temporaries have no name until they are put in place.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "RenderProcess.h"
#include "TempDir.h"

namespace cherepakha {
namespace {

using namespace std::chrono_literals;

// The dragon curve after `rounds` rounds: about 3 * 2^rounds commands,
// walked as they run or are written.
std::vector<std::string> Dragon(const char* rounds) {
  return {"--ahead", "1",       "--right", "90",      "--axiom",      "FX",
          "--rule",  "X=X+YF+", "--rule",  "Y=-FX-Y", "--iterations", rounds};
}

TEST(RenderKill, LeavesNoFileAndTheTargetsAsTheyWere) {
  const TempDir dir;
  const int probe = open(dir.Path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (probe < 0) GTEST_SKIP() << "the temporary folder's file system has no O_TMPFILE";
  close(probe);
  std::filesystem::create_directory(dir.File("out"));
  const std::string image = dir.File("out/old.png");
  const std::string commands = dir.File("out/old.txt");

  const struct {
    const char* Exercises;
    std::vector<std::string> Args;
  } rows[] = {
      // Both files are open from the start and written at the end: the kill
      // lands in a run of 2^40 commands that would take days.
      {"-o during a run", {"run", "-o", image}},
      {"--save-algo during a run", {"run", "--save-algo", commands}},
      // Gigabytes of expansion written out: the kill lands in the writing.
      {"--save-algo while writing", {"--save-algo", commands}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Exercises);
    dir.Write("out/old.png", "the picture before");
    dir.Write("out/old.txt", "the commands before");
    const bool writing = row.Args.front() != "run";
    std::vector<std::string> args = Dragon(writing ? "31" : "40");
    args.insert(args.end(), row.Args.begin(), row.Args.end());

    const RunResult result = RunRender(dir, args, RunOptions().Interrupt(SIGKILL, 700ms));
    EXPECT_EQ(result.Signal, SIGKILL) << "the renderer ended before the kill: " << result.Err;
    EXPECT_EQ(Names(dir.File("out")), (std::set<std::string>{"old.png", "old.txt"}));
    EXPECT_EQ(ReadAll(image), "the picture before");
    EXPECT_EQ(ReadAll(commands), "the commands before");
  }
}

}  // namespace
}  // namespace cherepakha
