#pragma once

// Running the built renderer as a separate process, for the tests that need
// its exit status, its output or a signal.

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"

namespace cherepakha {

// How the built renderer ended and what it printed.
struct RunResult {
  int Status = -1;  // the exit status; -1 when the process did not exit normally
  int Signal = 0;   // the signal that ended it, or 0
  std::string Out;
  std::string Err;
};

struct RunOptions {
  std::string Input;  // standard input
  // A signal sent after a delay, as a person or a supervisor stops a run.
  int Signal = 0;
  std::chrono::milliseconds SignalAfter{0};
  // A stop (SIGSTOP) after a delay and a continue (SIGCONT) some time later,
  // so that the run lasts longer by the clock however fast the machine is.
  std::chrono::milliseconds StopAfter{0};
  std::chrono::milliseconds StopFor{0};
  // Standard error on a terminal (a pseudo-terminal the test reads) rather
  // than a file.
  bool TerminalErr = false;
  // Runs the renderer through this shell command instead of directly, with
  // the renderer's path as $0 and its arguments after: "ulimit -f 8; exec "$0" "$@"".
  std::optional<std::string> Shell;

  // Setters to chain: RunOptions().Interrupt(SIGINT, 500ms).OnTerminal().
  RunOptions& WithInput(std::string input) {
    Input = std::move(input);
    return *this;
  }
  RunOptions& Interrupt(int signal, std::chrono::milliseconds after) {
    Signal = signal;
    SignalAfter = after;
    return *this;
  }
  RunOptions& Stopped(std::chrono::milliseconds after, std::chrono::milliseconds duration) {
    StopAfter = after;
    StopFor = duration;
    return *this;
  }
  RunOptions& OnTerminal() {
    TerminalErr = true;
    return *this;
  }
  RunOptions& Through(std::string shell) {
    Shell = std::move(shell);
    return *this;
  }
};

// Runs the renderer with `args`, its output captured in files of `dir`, so
// neither side can block the other.
RunResult RunRender(const TempDir& dir, const std::vector<std::string>& args,
                    const RunOptions& options = {});

}  // namespace cherepakha
