#pragma once

#include <optional>
#include <string>

namespace cherepakha {

// A command file's bytes, or why they could not be read.
struct CommandFileText {
  std::string Text;
  std::optional<std::string> Error;  // "cannot read 'x': No such file or directory"
};

// Reads a whole file, "-" meaning standard input, as bytes. A file whose size
// is known up front is read straight into a string of that size, so a command
// file of hundreds of megabytes is held once and never copied.
CommandFileText ReadCommandFile(const std::string& path);

}  // namespace cherepakha
