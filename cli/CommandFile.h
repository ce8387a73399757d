#pragma once

// Command files, system files and collections as the renderer reads and
// writes them, in
// its words: the files module's readers and saves, with "-" as standard
// input and failures as the renderer's messages.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommandSource.h"
#include "Form.h"
#include "OutputFile.h"
#include "SystemFile.h"

namespace cherepakha {

// A command file's bytes, or why they could not be read.
struct CommandFileText {
  std::string Text;
  std::optional<std::string> Error;  // "cannot read 'x': No such file or directory"
};

// How a message names the file at `path`: "'x.txt'", or "standard input"
// for "-" (ShownFileName).
std::string ShownPath(const std::string& path);

// Reads a whole file, "-" meaning standard input, as bytes (ReadFileAt).
// Each reader here throws OutOfMemory naming the file ("cannot read 'x'")
// when it does not fit in memory.
CommandFileText ReadCommandFile(const std::string& path);

// A command file ready to be typed into the field (OpenCommandFileAt): a
// source read as it runs, or else the bytes read whole now, or why not.
struct OpenedCommandFile {
  std::shared_ptr<CommandSource> Source;  // set for a file read as it runs
  CommandFileText Read;                   // otherwise
};
OpenedCommandFile OpenCommandFile(const std::string& path);

// A system file given to the renderer (OpenSystemFileAt, "-" meaning
// standard input), or the renderer's message: "cannot read 'x.lsys': No
// such file or directory", or the file's mistake after its name,
// "'x.lsys': Строка 2: нужно «символ=замена»".
struct SystemFileArgument {
  std::optional<SystemFile> File;
  std::optional<std::string> Error;
};
SystemFileArgument ReadSystemFileArgument(const std::string& path);

// An entry of a collection given to the renderer (OpenCollectionAt, "-"
// meaning standard input), converted, as the system file it would be saved
// as: its system at `rounds` when given, else at its opening round count,
// and its angle as the "right" text, with no "ahead". Or why not, in the
// renderer's words, and whether the file or the command line is to blame:
//   "cannot read 'x.l': No such file or directory"            (file)
//   "'x.l': line 3: a rule without '=': …"                     (file)
//   "'x.l': the entry 'Koch3' uses G, … (line 5)"              (file)
//   "'x.l': no entry 'Koch9'"                                  (usage)
//   "'x.l' holds 3 entries: choose one with '--entry NAME' …"  (usage)
struct CollectionArgument {
  std::optional<SystemFile> File;
  std::optional<std::string> Error;
  bool FileToBlame = false;
};
CollectionArgument ReadCollectionArgument(const std::string& path,
                                          const std::optional<std::string>& entry,
                                          std::optional<uint32_t> rounds);

// The lines that --list-entries prints for the collection at `path`, each
// the entry's name, a tab and its short line ("Koch1\tdraws, 8 rounds"), or
// the message of a file that cannot be read or is no collection.
struct CollectionListing {
  std::vector<std::string> Lines;
  std::optional<std::string> Error;
};
CollectionListing ListCollection(const std::string& path);

// Writes the command field's content to an opened `file` and finishes it,
// ready to be put in place (OutputFile::Place): the field's text, or a
// source's text (an L-system's expansion, a command file), a piece at a time
// (WriteSource) so that it is never held whole. Returns the message on
// failure, leaving the path as it was: the source's own when it could not be
// read to its end.
std::optional<std::string> SaveCommandField(const Form& form, OutputFile& file);

// Writes the command field's L-system with the step and angle fields' texts
// as a system file to an opened `file` and finishes it (WriteSystem), ready
// to be put in place. Returns the message on failure, leaving the path as it
// was: the write's, or the system file's own refusal after the path
// ("cannot write 'x.lsys': Шаг: значение с переводом строки не записать в
// файл системы").
std::optional<std::string> SaveLSystem(const Form& form, OutputFile& file);

}  // namespace cherepakha
