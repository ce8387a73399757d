#pragma once

// The renderer's progress line on a terminal.

#include <chrono>
#include <cstdint>
#include <string>

#include "RunControl.h"

namespace cherepakha {

// A progress line on a terminal for presses that take a while: from one
// second into a press it shows, every quarter of a second, how much is done
// of how much, the rate and the time left, rewriting itself in place; when
// the press ends the line is erased, so what is left on the terminal is what
// the renderer prints without one. Never cancels.
class ProgressLine final : public RunControl {
 public:
  // Writes to the terminal open as `fd`.
  explicit ProgressLine(int fd) : Fd_(fd) {}

  // A press begins: its clock starts.
  void Start();
  // The press has ended: the line goes, if it was shown.
  void Finish();

 protected:
  void OnProgress(uint64_t done, uint64_t total) override;

 private:
  using Clock = std::chrono::steady_clock;

  int Fd_;
  Clock::time_point Started_;
  Clock::time_point NextUpdate_;
  bool Shown_ = false;
};

// The line for `done` of `total` units after `seconds`:
// "12.5%  536870912 of 4294967294  31.2 million/s  2:00 left". A total of
// UINT64_MAX is one too long to count, shown as "at least" with no time left.
std::string ProgressText(uint64_t done, uint64_t total, double seconds);

}  // namespace cherepakha
