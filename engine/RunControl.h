#pragma once

// Progress and cancel between a long click and whoever watches it.

#include <atomic>
#include <cstdint>

namespace cherepakha {

// Lets another thread follow a long click and stop it. The run reports its
// progress and asks whether to go on every kCheckInterval units (commands of
// a string, repetitions of a loop), so the check costs nothing measurable.
// Stopping keeps everything done so far, as an error part-way would.
class RunControl {
 public:
  static constexpr uint64_t kCheckInterval = 4096;

  virtual ~RunControl() = default;

  // Asks the run to stop at its next check. Safe from any thread.
  void Cancel() { Cancelled_.store(true, std::memory_order_relaxed); }
  bool Cancelled() const { return Cancelled_.load(std::memory_order_relaxed); }

  // What the run has done so far, of how much; safe to read from any thread.
  uint64_t Done() const { return Done_.load(std::memory_order_relaxed); }
  uint64_t Total() const { return Total_.load(std::memory_order_relaxed); }

  // Called by the run before it starts, at every check and when it ends, with
  // `done` units finished; returns false when the run must stop there.
  bool Continue(uint64_t done, uint64_t total) {
    Done_.store(done, std::memory_order_relaxed);
    Total_.store(total, std::memory_order_relaxed);
    OnProgress(done, total);
    return !Cancelled();
  }

 protected:
  // A hook for whoever watches the progress; runs on the working thread.
  virtual void OnProgress(uint64_t /*done*/, uint64_t /*total*/) {}

 private:
  std::atomic<bool> Cancelled_{false};
  std::atomic<uint64_t> Done_{0};
  std::atomic<uint64_t> Total_{0};
};

}  // namespace cherepakha
