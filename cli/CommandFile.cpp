#include "CommandFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "RenderArguments.h"
#include "WholeFile.h"

namespace cherepakha {

CommandFileText ReadCommandFile(const std::string& path) {
  CommandFileText result;
  const bool fromInput = path == "-";
  const int fd = fromInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  int error = fd < 0 ? errno : 0;
  if (error == 0) {
    error = ReadWholeFile(fd, result.Text);
    if (!fromInput) close(fd);
  }
  if (error != 0) {
    const std::string shown = fromInput ? std::string("standard input") : QuoteArgument(path);
    result.Text.clear();
    result.Error = "cannot read " + shown + ": " + std::strerror(error);
  }
  return result;
}

}  // namespace cherepakha
