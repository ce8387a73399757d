// The renderer's signal handler removes the named temporaries of the files
// it writes: the fallback where a file system has no O_TMPFILE, forced here.

#include "Interrupts.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "AtomicFile.h"
#include "TempDir.h"

namespace cherepakha {
namespace {

TEST(Interrupts, SignalRemovesTheNamedTemporariesOfFilesBeingWritten) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
    SCOPED_TRACE(strsignal(signal));
    const TempDir dir;
    dir.Write("keep.png", "old");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Two files at once, one finished and one still being written, as
      // the renderer has them before it places either.
      AtomicFile finished(dir.File("keep.png"), &InterruptWatcher(), Temporary::Named);
      AtomicFile open(dir.File("new.txt"), &InterruptWatcher(), Temporary::Named);
      if (finished.Open() || finished.Write("new") || finished.Finish() || open.Open() ||
          open.Write("half")) {
        _exit(2);
      }
      // Both temporaries are there until the signal.
      if (Names(dir).size() != 3) _exit(3);
      raise(signal);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal) << "ended by the signal, as without a handler";
    EXPECT_EQ(Names(dir), std::set<std::string>{"keep.png"});
  }
}

}  // namespace
}  // namespace cherepakha
