#include "CommandFile.h"

#include <utility>

#include "FileRead.h"
#include "FileSave.h"

namespace cherepakha {
namespace {

CommandFileText TextOf(FileRead read, const std::string& path) {
  if (!read.Failure) return {std::move(read.Bytes), std::nullopt};
  return {
      {},
      FileFailureText(FileTask::OpenCommands, ShownPath(path), *read.Failure, Language::English)};
}

}  // namespace

std::string ShownPath(const std::string& path) {
  return ShownFileName(path, Dash::StandardInput, Language::English);
}

CommandFileText ReadCommandFile(const std::string& path) {
  return TextOf(ReadFileAt(path, Dash::StandardInput), path);
}

OpenedCommandFile OpenCommandFile(const std::string& path) {
  CommandFileOpened opened = OpenCommandFileAt(path, Dash::StandardInput);
  if (opened.Source) return {std::move(opened.Source), {}};
  return {nullptr, TextOf(std::move(opened.Read), path)};
}

std::optional<std::string> SaveCommandField(const Form& form, OutputFile& file) {
  return file.Text(WriteSource(*AlgoCommands(form), file.File()));
}

std::optional<std::string> SaveLSystem(const Form& form, OutputFile& file) {
  return file.Text(WriteSystem(CommandFieldSystem(form), file.File()));
}

}  // namespace cherepakha
