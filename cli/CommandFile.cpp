#include "CommandFile.h"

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
  const int error =
      fromInput ? ReadWholeFile(STDIN_FILENO, result.Text) : ReadWholeFileAt(path, result.Text);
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

}  // namespace cherepakha
