#include "WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace cherepakha {
namespace {

// The step by which a text of unknown size grows.
constexpr std::size_t kReadChunk = std::size_t{1} << 16;

}  // namespace

int ReadWholeFile(int fd, std::string& bytes) {
  struct stat info {};
  const bool sized = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  // One byte beyond the size lets the read that finds the end fit without
  // growing the string.
  bytes.resize(sized ? static_cast<std::size_t>(info.st_size) + 1 : kReadChunk);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      // Doubling keeps the copying of a stream of unknown size below its
      // length in total.
      bytes.resize(bytes.size() + std::max(kReadChunk, bytes.size()));
    }
    const ssize_t got = read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      bytes.resize(filled);
      return error;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return 0;
}

int ReadWholeFileAt(const std::string& path, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  // Closed however the read ends, a failure to fit in memory included.
  struct Closer {
    int Fd;
    ~Closer() { close(Fd); }
  } closer{fd};
  return ReadWholeFile(fd, bytes);
}

}  // namespace cherepakha
