// The built renderer under a limit on its address space: memory running out
// is reported as its other failures are, with a line naming what could not
// be done and exit status 1, and every file it was to write left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Sanitized.h"
#include "RenderProcess.h"
#include "TempDir.h"

namespace cherepakha {
namespace {

// 256 MiB of address space: far more than the renderer needs to start and
// draw, far less than a command file of a gigabyte held whole. A regular file
// is read as it runs, in constant memory, so the gigabyte comes through a
// pipe, which cannot be read twice and is therefore held.
const std::string kLimited = "ulimit -v 262144; exec \"$0\" \"$@\"";
const std::string kLimitedFromAGigabytePipe =
    "ulimit -v 262144; head -c 1073741824 /dev/zero | \"$0\" \"$@\"";

TEST(RenderMemory, ACommandFileTooLargeForMemoryIsReportedAndChangesNoFile) {
#ifdef CHEREPAKHA_SANITIZED
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space and cannot start under "
                  "a limit on it, and it stops the program instead of throwing std::bad_alloc";
#endif
  const TempDir dir;
  std::filesystem::create_directory(dir.File("out"));
  const std::string small = dir.Write("small.txt", "F+F+F+F");

  const struct {
    const char* Exercises;
    std::string File;
    std::string Shell;
    int Status;
    std::string Err;
  } rows[] = {
      // The limit leaves room to start, run and write.
      {"a small file", small, kLimited, 0, ""},
      {"a gigabyte from a pipe", "-", kLimitedFromAGigabytePipe, 1,
       "cherepakha-render: cannot read standard input: Cannot allocate memory\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Exercises);
    const std::string image = dir.Write("out/old.png", "the picture before");
    const std::string commands = dir.Write("out/old.txt", "the commands before");
    const std::set<std::string> before = Names(dir.File("out"));
    const RunResult result = RunRender(dir,
                                       {"--ahead", "10", "--right", "90", "--algo-file", row.File,
                                        "run", "-o", image, "--save-algo", commands},
                                       RunOptions().Through(row.Shell));
    EXPECT_EQ(result.Status, row.Status) << result.Err;
    EXPECT_EQ(result.Err, row.Err);
    EXPECT_EQ(Names(dir.File("out")), before);
    if (row.Status == 0) {
      EXPECT_EQ(ReadAll(commands), "F+F+F+F");
      continue;
    }
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(ReadAll(image), "the picture before");
    EXPECT_EQ(ReadAll(commands), "the commands before");
  }
}

}  // namespace
}  // namespace cherepakha
