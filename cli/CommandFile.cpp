#include "CommandFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "CommandFileSource.h"
#include "RenderArguments.h"
#include "WholeFile.h"

namespace cherepakha {

std::string ShownPath(const std::string& path) {
  return path == "-" ? std::string("standard input") : QuoteArgument(path);
}

CommandFileText ReadCommandFile(const std::string& path) {
  CommandFileText result;
  const bool fromInput = path == "-";
  const int error =
      fromInput ? ReadWholeFile(STDIN_FILENO, result.Text) : ReadWholeFileAt(path, result.Text);
  if (error != 0) {
    result.Text.clear();
    result.Error = "cannot read " + ShownPath(path) + ": " + std::strerror(error);
  }
  return result;
}

OpenedCommandFile OpenCommandFile(const std::string& path) {
  const bool fromInput = path == "-";
  const int fd = fromInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat info {};
    // Standard input is read from where it stands, as a whole read would.
    const off_t start = fromInput ? lseek(fd, 0, SEEK_CUR) : 0;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && start >= 0) {
      return {std::make_shared<CommandFileSource>(fd, start, ShownPath(path)), {}};
    }
    if (!fromInput) close(fd);
  }
  return {nullptr, ReadCommandFile(path)};
}

namespace {

// Writes a source's text to `file` in one write when it is held, or else a
// piece at a time, and finishes `file`.
std::optional<std::string> SaveSource(CommandSource& source, OutputFile& file) {
  source.Restart();
  if (const std::optional<std::string_view> text = source.Held()) {
    if (std::fwrite(text->data(), 1, text->size(), file.Stream()) != text->size()) {
      return file.Fail(std::strerror(errno));
    }
    return file.Finish();
  }
  const auto piece = std::make_unique_for_overwrite<char[]>(kSavePiece);
  while (const std::size_t got = source.Next(std::span<char>(piece.get(), kSavePiece))) {
    if (std::fwrite(piece.get(), 1, got, file.Stream()) != got) {
      return file.Fail(std::strerror(errno));
    }
  }
  if (std::optional<std::string> failure = source.Failure()) {
    file.Fail(*failure);
    return failure;
  }
  return file.Finish();
}

}  // namespace

std::optional<std::string> SaveCommandField(const Form& form, OutputFile& file) {
  return SaveSource(*AlgoCommands(form), file);
}

std::optional<std::string> SaveLSystem(const Form& form, OutputFile& file) {
  const std::optional<SystemFile> system = CommandFieldSystem(form);
  if (!system) return file.Fail("the command field holds no L-system");
  const SystemFileWrite written = WriteSystemFile(*system);
  if (written.Error) return file.Fail(*written.Error);
  const std::string& bytes = written.Bytes;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size()) {
    return file.Fail(std::strerror(errno));
  }
  return file.Finish();
}

}  // namespace cherepakha
