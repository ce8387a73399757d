#include "CommandFile.h"

#include <utility>

#include "FileRead.h"
#include "FileSave.h"
#include "OutOfMemory.h"

namespace cherepakha {
namespace {

CommandFileText TextOf(FileRead read, const std::string& path) {
  if (!read.Failure) return {std::move(read.Bytes), std::nullopt};
  return {
      {},
      FileFailureText(FileTask::OpenCommands, ShownPath(path), *read.Failure, Language::English)};
}

// Runs `read` of the file at `path`, naming the file if memory runs out.
template <typename Read>
auto Reading(const std::string& path, Read&& read) {
  return NamingOutOfMemory(FileTaskText(FileTask::OpenCommands, ShownPath(path), Language::English),
                           read);
}

}  // namespace

std::string ShownPath(const std::string& path) {
  return ShownFileName(path, Dash::StandardInput, Language::English);
}

CommandFileText ReadCommandFile(const std::string& path) {
  return TextOf(Reading(path, [&] { return ReadFileAt(path, Dash::StandardInput); }), path);
}

OpenedCommandFile OpenCommandFile(const std::string& path) {
  CommandFileOpened opened =
      Reading(path, [&] { return OpenCommandFileAt(path, Dash::StandardInput); });
  if (opened.Source) return {std::move(opened.Source), {}};
  return {nullptr, TextOf(std::move(opened.Read), path)};
}

SystemFileArgument ReadSystemFileArgument(const std::string& path) {
  SystemFileOpened opened =
      Reading(path, [&] { return OpenSystemFileAt(path, Dash::StandardInput); });
  if (!opened.Failure) return {std::move(opened.File), std::nullopt};
  return {std::nullopt, FileFailureText(FileTask::OpenSystem, ShownPath(path), *opened.Failure,
                                        Language::English)};
}

std::optional<std::string> SaveCommandField(const Form& form, OutputFile& file) {
  return file.Text(WriteSource(*AlgoCommands(form), file.File()));
}

std::optional<std::string> SaveLSystem(const Form& form, OutputFile& file) {
  return file.Text(WriteSystem(CommandFieldSystem(form), file.File()));
}

}  // namespace cherepakha
