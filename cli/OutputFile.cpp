/*
 * Ties the shared file writer to the interrupt watcher and words its failures in English from the
 * task and the quoted path.
 */
#include "OutputFile.h"

#include <utility>

#include "Interrupts.h"

namespace cherepakha {

OutputFile::OutputFile(std::string path, FileTask task)
    : File_(std::move(path), &InterruptWatcher()), Task_(task) {}

std::optional<std::string> OutputFile::Text(const std::optional<FileFailure>& failure) const {
  // An absent failure stays absent, so null means success.
  if (!failure) return std::nullopt;
  return FileFailureText(Task_, QuotedName(File_.Path(), Language::English), *failure,
                         Language::English);
}

std::string OutputFile::TaskText() const {
  return FileTaskText(Task_, QuotedName(File_.Path(), Language::English), Language::English);
}

}  // namespace cherepakha
