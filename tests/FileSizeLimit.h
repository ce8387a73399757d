#pragma once

// A limit on the size of the files the process writes, so that a test can
// make a write fail as it fails on a full disk, whoever runs it.

#include <signal.h>
#include <sys/resource.h>

namespace cherepakha {

// While alive, files may grow to `bytes` at most: a write beyond that fails
// with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &Old_);
    // The signal would end the process before the write could fail.
    OldHandler_ = signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, Old_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &Old_);
    signal(SIGXFSZ, OldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit Old_{};
  sighandler_t OldHandler_;
};

}  // namespace cherepakha
