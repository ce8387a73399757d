/*
 * Starts the renderer with posix_spawn, directly or through /bin/sh, and gathers how it ended and
 * what it printed. Input and output go through files in the test's folder, except that standard
 * error may go to a pseudo-terminal, which is read while the process runs. After the spawn the
 * steps are strictly in turn: an optional stop and continue, an optional signal, then the wait,
 * and last the reading of the output files, which are complete only once the process has ended.
 */
#include "RenderProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace cherepakha {
namespace {

// Appends what the terminal's master side has to offer now to `text`.
void Drain(int master, std::string& text) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(master, buffer, sizeof buffer);
    // The master is non-blocking, so a read with nothing waiting fails at once and ends the loop
    // instead of hanging the test.
    if (got <= 0) return;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

RunResult RunRender(const TempDir& dir, const std::vector<std::string>& args,
                    const RunOptions& options) {
  const std::string inPath = dir.Write("stdin", options.Input);
  const std::string outPath = dir.File("stdout");
  const std::string errPath = dir.File("stderr");

  std::vector<std::string> words;
  if (options.Shell) words = {"/bin/sh", "-c", *options.Shell};
  words.push_back(RENDER_BINARY);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `words`, which must therefore stay unchanged until the
  // spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int master = -1;
  std::string terminal;
  if (options.TerminalErr) {
    // O_CLOEXEC keeps the master out of the renderer, and O_NOCTTY keeps the terminal from
    // becoming the test runner's controlling one.
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return {};
    }
    terminal = ptsname(master);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  }

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (options.TerminalErr) {
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, terminal.c_str(), O_RDWR | O_NOCTTY, 0);
  } else {
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  // The renderer must meet the signals with their default actions, whatever
  // the test runner set.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // Without these flags posix_spawn ignores both signal sets set above.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &files, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  RunResult result;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << argv[0];
    if (master >= 0) close(master);
    return result;
  }

  // A process that has already ended stays a zombie until waited for, so
  // these signals reach it harmlessly.
  if (options.StopFor.count() > 0) {
    std::this_thread::sleep_for(options.StopAfter);
    kill(pid, SIGSTOP);
    std::this_thread::sleep_for(options.StopFor);
    kill(pid, SIGCONT);
  }
  if (options.Signal != 0) {
    // This delay starts after any stop is over: with StopAfter 200 ms and StopFor 1300 ms, it
    // begins about 1500 ms into the run.
    std::this_thread::sleep_for(options.SignalAfter);
    kill(pid, options.Signal);
  }
  int status = 0;
  for (;;) {
    if (master >= 0) {
      pollfd ready{master, POLLIN, 0};
      poll(&ready, 1, 50);
      Drain(master, result.Err);
    }
    // With a terminal, WNOHANG returns 0 while the process runs, so the loop goes back to
    // draining; otherwise the wait blocks.
    const pid_t ended = waitpid(pid, &status, master >= 0 ? WNOHANG : 0);
    if (ended == pid) break;
    if (ended < 0 && errno != EINTR) {
      ADD_FAILURE() << "waitpid failed";
      break;
    }
  }
  if (master >= 0) {
    // Output written between the last drain and the exit is still in the terminal.
    Drain(master, result.Err);
    close(master);
  } else {
    result.Err = ReadAll(errPath);
  }
  if (WIFEXITED(status)) result.Status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
  result.Out = ReadAll(outPath);
  return result;
}

}  // namespace cherepakha
