#include "CommandFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>

#include "LSystemWalk.h"
#include "RenderArguments.h"

namespace cherepakha {
namespace {

// The step by which a text of unknown size grows, and the room kept free for
// the next read.
constexpr std::size_t kReadChunk = std::size_t{1} << 16;

// Reads `fd` to its end into `text`, which is sized `expected` bytes first.
// A file that grows meanwhile is read on; one that shrinks is cut where it
// ended. Returns errno on failure, 0 at the end of the file.
int ReadToEnd(int fd, std::size_t expected, std::string& text) {
  text.resize(expected);
  std::size_t filled = 0;
  for (;;) {
    if (filled == text.size()) {
      // Doubling keeps the copying of a stream of unknown size below its
      // length in total.
      text.resize(text.size() + std::max(kReadChunk, text.size()));
    }
    const ssize_t got = read(fd, text.data() + filled, text.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  text.resize(filled);
  return 0;
}

}  // namespace

CommandFileText ReadCommandFile(const std::string& path) {
  CommandFileText result;
  const bool fromInput = path == "-";
  const int fd = fromInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  int error = fd < 0 ? errno : 0;
  if (error == 0) {
    struct stat info {};
    const bool sized = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // One byte beyond the size lets the read that finds the end fit without
    // growing the string.
    const std::size_t expected = sized ? static_cast<std::size_t>(info.st_size) + 1 : kReadChunk;
    error = ReadToEnd(fd, expected, result.Text);
    if (!fromInput) close(fd);
  }
  if (error != 0) {
    const std::string shown = fromInput ? std::string("standard input") : QuoteArgument(path);
    result.Text.clear();
    result.Error = "cannot read " + shown + ": " + std::strerror(error);
  }
  return result;
}

std::optional<std::string> SaveCommandField(const Form& form, OutputFile& file) {
  std::FILE* stream = file.Stream();
  if (!form.AlgoExpansion) {
    const std::string& text = form.Fields.Algo;
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) {
      return file.Fail(std::strerror(errno));
    }
    return file.Commit();
  }
  LSystemWalk walk(form.AlgoExpansion->System, form.AlgoExpansion->Iterations);
  const auto piece = std::make_unique<char[]>(kReadChunk);
  while (const std::size_t got = walk.Next(std::span<char>(piece.get(), kReadChunk))) {
    if (std::fwrite(piece.get(), 1, got, stream) != got) return file.Fail(std::strerror(errno));
  }
  return file.Commit();
}

}  // namespace cherepakha
