#pragma once

// Opening the files both programs read: a command file, whole or as a source
// read as it runs, a system file and a collection.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CollectionRead.h"
#include "CommandSource.h"
#include "FileMessages.h"
#include "SystemFile.h"

namespace cherepakha {

// A file's bytes, or why they could not be read.
struct FileRead {
  std::string Bytes;
  std::optional<FileFailure> Failure;
};

// Reads the whole file at `path` (standard input for "-" when `dash` says
// so) as bytes, sized first and read in one go (ReadWholeFile). On failure
// Bytes is empty, as half a file is no command string, and Failure holds the
// system's errno. Throws std::bad_alloc (or std::length_error) when the
// bytes do not fit in memory; each program reports that its own way.
FileRead ReadFileAt(const std::string& path, Dash dash);

// A command file ready to be typed into the field: a regular file (standard
// input included, when it is one) is opened and left to be read as it runs;
// anything else (a pipe, a terminal) is read whole now, as ReadFileAt does,
// and so is a path that cannot be opened, whose failure is then ReadFileAt's.
// A source names its file in English, as only the renderer runs one.
struct CommandFileOpened {
  std::shared_ptr<CommandSource> Source;  // set for a file read as it runs
  FileRead Read;                          // otherwise
};
CommandFileOpened OpenCommandFileAt(const std::string& path, Dash dash);

// A system file read from `path`: the file, or why not: the system's errno,
// or the file's first mistake with its line as a Detail ("Строка 2: нужно
// «символ=замена»"). Throws as ReadFileAt does.
struct SystemFileOpened {
  std::optional<SystemFile> File;
  std::optional<FileFailure> Failure;
};
SystemFileOpened OpenSystemFileAt(const std::string& path, Dash dash);

// A collection read from `path`: its entries, or why not: the system's errno,
// or the file's first mistake with its line as a Detail in `language`
// ("Строка 3: правило без «=»"). Throws as ReadFileAt does.
struct CollectionOpened {
  std::vector<CollectionEntry> Entries;
  std::optional<FileFailure> Failure;
};
CollectionOpened OpenCollectionAt(const std::string& path, Dash dash, Language language);

}  // namespace cherepakha
