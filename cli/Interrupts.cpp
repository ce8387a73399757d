#include "Interrupts.h"

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace cherepakha {
namespace {

// SIGXFSZ comes when a write passes the file size limit (ulimit -f).
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

// Files in flight at once: the image and the saved commands, with room to
// spare.
constexpr int kSlots = 4;

struct Slot {
  volatile sig_atomic_t Used = 0;
  char Path[PATH_MAX] = "";
};

Slot Slots[kSlots];
volatile sig_atomic_t LineFd = -1;

// Only async-signal-safe calls: unlink and write. SA_RESETHAND has put the
// default action back, so raising the signal again ends the process with it
// once the handler returns.
void OnInterrupt(int signal) {
  for (Slot& slot : Slots) {
    if (slot.Used != 0) unlink(slot.Path);
  }
  if (LineFd >= 0) {
    const ssize_t ignored = write(LineFd, "\r\x1b[K", 4);
    static_cast<void>(ignored);
  }
  raise(signal);
}

void InstallOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int signal : kSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Every watched signal is held while the handler runs, so a second one
    // cannot cut the cleanup short.
    for (const int other : kSignals) sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal, &action, nullptr);
  }
}

sigset_t WatchedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kSignals) sigaddset(&set, signal);
  return set;
}

// Holds the signals off for as long as it lives, so that recording a path
// is atomic for the handler. Restores the mask as it was, so that holds
// nest.
class InterruptsHeld {
 public:
  InterruptsHeld() {
    const sigset_t set = WatchedSignals();
    sigprocmask(SIG_BLOCK, &set, &Before_);
  }
  ~InterruptsHeld() { sigprocmask(SIG_SETMASK, &Before_, nullptr); }
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t Before_;
};

// Holds nest: only the outermost blocks the signals and restores the mask.
class SignalWatcher final : public TemporaryWatcher {
 public:
  void Hold() override {
    if (Depth_++ == 0) {
      const sigset_t set = WatchedSignals();
      sigprocmask(SIG_BLOCK, &set, &Before_);
    }
  }
  void Release() override {
    if (--Depth_ == 0) sigprocmask(SIG_SETMASK, &Before_, nullptr);
  }
  int Watch(const std::string& path) override { return RemoveOnInterrupt(path); }
  void Forget(int handle) override { ForgetOnInterrupt(handle); }

 private:
  int Depth_ = 0;
  sigset_t Before_{};
};

}  // namespace

TemporaryWatcher& InterruptWatcher() {
  static SignalWatcher watcher;
  return watcher;
}

int RemoveOnInterrupt(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  InstallOnce();
  const InterruptsHeld held;
  for (int handle = 0; handle < kSlots; ++handle) {
    Slot& slot = Slots[handle];
    if (slot.Used != 0) continue;
    std::memcpy(slot.Path, path.c_str(), path.size() + 1);
    slot.Used = 1;
    return handle;
  }
  return -1;
}

void ForgetOnInterrupt(int handle) {
  if (handle < 0 || handle >= kSlots) return;
  const InterruptsHeld held;
  Slots[handle].Used = 0;
}

void ClearLineOnInterrupt(int fd) {
  if (fd >= 0) InstallOnce();
  LineFd = fd;
}

}  // namespace cherepakha
