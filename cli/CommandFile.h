#pragma once

// Command files and system files as the renderer reads and writes them, and
// how a file's name is shown in its messages.

#include <memory>
#include <optional>
#include <string>

#include "CommandSource.h"
#include "Form.h"
#include "OutputFile.h"

namespace cherepakha {

// A command file's bytes, or why they could not be read.
struct CommandFileText {
  std::string Text;
  std::optional<std::string> Error;  // "cannot read 'x': No such file or directory"
};

// How a message names the file at `path`: "'x.txt'", or "standard input"
// for "-".
std::string ShownPath(const std::string& path);

// Reads a whole file, "-" meaning standard input, as bytes. A file whose size
// is known up front is read straight into a string of that size, so a command
// file of hundreds of megabytes is held once and never copied.
CommandFileText ReadCommandFile(const std::string& path);

// A command file ready to be typed into the field: a regular file (standard
// input included, when it is one) is opened and left to be read as it runs;
// anything else (a pipe, a terminal) is read whole now, as ReadCommandFile
// does, and so is a path that cannot be opened, whose error is then
// ReadCommandFile's.
struct OpenedCommandFile {
  std::shared_ptr<CommandSource> Source;  // set for a file read as it runs
  CommandFileText Read;                   // otherwise
};
OpenedCommandFile OpenCommandFile(const std::string& path);

// Writes the command field's content to an opened `file` and finishes it,
// ready to be put in place (OutputFile::Place): the field's text, or a
// source's text (an L-system's expansion, a command file), copied a piece at
// a time so that it is never held whole. Returns the reason on failure,
// leaving the path as it was: the source's failure when it could not be
// read to its end.
std::optional<std::string> SaveCommandField(const Form& form, OutputFile& file);

// Writes the command field's L-system with the step and angle fields' texts
// as a system file (WriteSystemFile) to an opened `file` and finishes it, ready
// to be put in place. Returns the reason on failure, leaving the path as it
// was: the write's, or the system file's own ("Шаг: значение с переводом
// строки не записать в файл системы") after the path.
std::optional<std::string> SaveLSystem(const Form& form, OutputFile& file);

}  // namespace cherepakha
