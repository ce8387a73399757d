/*
 * Opens files and hands back either their contents or a FileFailure. ReadFileAt does the whole
 * read for the others: the system file and collection openers pass its bytes to their parsers and
 * turn a parser's mistake into a Detail failure, while OpenCommandFileAt falls back on it when it
 * cannot make a source.
 */
#include "FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "CollectionMessages.h"
#include "CommandFileSource.h"
#include "WholeFile.h"

namespace cherepakha {
namespace {

bool IsStandardInput(const std::string& path, Dash dash) {
  return dash == Dash::StandardInput && path == "-";
}

}  // namespace

FileRead ReadFileAt(const std::string& path, Dash dash) {
  FileRead result;
  const int error = IsStandardInput(path, dash) ? ReadWholeFile(STDIN_FILENO, result.Bytes)
                                                : ReadWholeFileAt(path, result.Bytes);
  if (error != 0) {
    // Swapping with a fresh string gives up the partial bytes and their memory; clear() could keep
    // the memory.
    std::string().swap(result.Bytes);
    result.Failure = SystemFailure(error);
  }
  return result;
}

CommandFileOpened OpenCommandFileAt(const std::string& path, Dash dash) {
  const bool fromInput = IsStandardInput(path, dash);
  const int fd = fromInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat info {};
    // Standard input is read from where it stands, as a whole read would.
    const off_t start = fromInput ? lseek(fd, 0, SEEK_CUR) : 0;
    // A pipe fails these tests, and lseek gives -1 for input that cannot seek; both go on to the
    // whole read.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && start >= 0) {
      return {std::make_shared<CommandFileSource>(fd, start,
                                                  ShownFileName(path, dash, Language::English)),
              {}};
    }
    // ReadFileAt opens the path again by itself, so this descriptor is done with; standard input
    // must stay open, as the fallback reads from it.
    if (!fromInput) close(fd);
  }
  return {nullptr, ReadFileAt(path, dash)};
}

SystemFileOpened OpenSystemFileAt(const std::string& path, Dash dash) {
  FileRead bytes = ReadFileAt(path, dash);
  if (bytes.Failure) return {std::nullopt, std::move(bytes.Failure)};
  SystemFileRead read = ReadSystemFile(bytes.Bytes);
  if (read.Error) return {std::nullopt, DetailFailure(std::move(*read.Error))};
  return {std::move(read.File), std::nullopt};
}

CollectionOpened OpenCollectionAt(const std::string& path, Dash dash, Language language) {
  FileRead bytes = ReadFileAt(path, dash);
  if (bytes.Failure) return {{}, std::move(bytes.Failure)};
  CollectionRead read = ReadCollection(bytes.Bytes);
  // The collection's mistake becomes words only here, where the language is known; a system file's
  // mistake arrives as text already.
  if (read.Error) return {{}, DetailFailure(CollectionMistakeText(*read.Error, language))};
  return {std::move(read.Entries), std::nullopt};
}

}  // namespace cherepakha
