#pragma once

// How fast "Выполнить" runs on this machine, timed on the window's own runs
// and remembered between sessions, so that an estimate speaks of this
// machine and not of the one the program was written on.

#include <cstdint>

namespace cherepakha {

// The rate in commands a second. It starts as the one remembered in the
// user's settings (UserSettings.h), or kDefaultCommandsPerSecond before the
// first run long enough to time.
class RunSpeed {
 public:
  RunSpeed();

  double CommandsPerSecond() const { return CommandsPerSecond_; }

  // A run of `commands` that took `seconds`: runs of a second or more are
  // timed and the rate remembered; shorter ones say more about the start
  // and the end of a click than about its pace, and change nothing.
  void Timed(uint64_t commands, double seconds);

 private:
  double CommandsPerSecond_;
};

}  // namespace cherepakha
