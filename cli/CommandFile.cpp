#include "CommandFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <span>

#include "LSystemWalk.h"
#include "RenderArguments.h"
#include "WholeFile.h"

namespace cherepakha {
namespace {

// The bytes of an expansion written out at a time.
constexpr std::size_t kSavePiece = std::size_t{1} << 16;

}  // namespace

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

std::optional<std::string> SaveCommandField(const Form& form, OutputFile& file) {
  std::FILE* stream = file.Stream();
  if (!form.AlgoExpansion) {
    const std::string& text = form.Fields.Algo;
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) {
      return file.Fail(std::strerror(errno));
    }
    return file.Finish();
  }
  LSystemWalk walk(form.AlgoExpansion->System, form.AlgoExpansion->Iterations);
  const auto piece = std::make_unique<char[]>(kSavePiece);
  while (const std::size_t got = walk.Next(std::span<char>(piece.get(), kSavePiece))) {
    if (std::fwrite(piece.get(), 1, got, stream) != got) return file.Fail(std::strerror(errno));
  }
  return file.Finish();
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
