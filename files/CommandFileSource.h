#pragma once

// A command file as a source, read as it runs, so that a file of any size
// runs in the memory of one buffer.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "CommandSource.h"

namespace cherepakha {

// A command file run as it is read: each pass reads the file from where it
// started into the run's one buffer, so a file of any size runs in the
// memory of that buffer and costs only its copy. The file stays open from
// the moment it is named, so a pass always reads the same file; what it
// holds is read afresh each time. A read that fails ends the pass there and
// Failure names the file and the reason.
class CommandFileSource final : public CommandSource {
 public:
  // Takes over `fd`, an open regular file whose text starts at `start`;
  // `shown` names it in a failure ("'x.txt'", "standard input").
  CommandFileSource(int fd, off_t start, std::string shown);
  ~CommandFileSource() override;
  CommandFileSource(const CommandFileSource&) = delete;
  CommandFileSource& operator=(const CommandFileSource&) = delete;

  uint64_t Restart() override;
  std::size_t Next(std::span<char> buffer) override;
  std::optional<std::string> Failure() const override;

 private:
  int Fd_;
  off_t Start_;
  off_t At_;
  int Error_ = 0;
  std::string Shown_;
};

}  // namespace cherepakha
