#include "CommandFileSource.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "FileMessages.h"

namespace cherepakha {

CommandFileSource::CommandFileSource(int fd, off_t start, std::string shown)
    : Fd_(fd), Start_(start), At_(start), Shown_(std::move(shown)) {}

CommandFileSource::~CommandFileSource() {
  if (Fd_ != STDIN_FILENO) close(Fd_);
}

uint64_t CommandFileSource::Restart() {
  At_ = Start_;
  Error_ = 0;
  struct stat info {};
  if (fstat(Fd_, &info) != 0 || info.st_size < Start_) return 0;
  return static_cast<uint64_t>(info.st_size - Start_);
}

std::size_t CommandFileSource::Next(std::span<char> buffer) {
  // Read at an offset of its own rather than from the descriptor's position,
  // which standard input shares with whoever opened it.
  std::size_t filled = 0;
  while (Error_ == 0 && filled < buffer.size()) {
    const ssize_t got = pread(Fd_, buffer.data() + filled, buffer.size() - filled, At_);
    if (got < 0) {
      if (errno != EINTR) Error_ = errno;
      continue;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
    At_ += got;
  }
  // A failed read ends the text where it failed: the bytes before it are
  // still returned, and the one who runs them asks Failure afterwards.
  return filled;
}

std::optional<std::string> CommandFileSource::Failure() const {
  if (Error_ == 0) return std::nullopt;
  return FileFailureText(FileTask::OpenCommands, Shown_, SystemFailure(Error_), Language::English);
}

}  // namespace cherepakha
