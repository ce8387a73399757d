#pragma once

// A file the renderer writes: the one writer of both programs, bound to the
// renderer's signal handler and speaking its words.

#include <cstdio>
#include <optional>
#include <string>

#include "AtomicFile.h"
#include "FileMessages.h"

namespace cherepakha {

// An AtomicFile whose named temporaries a signal that ends the renderer
// removes (SIGINT, SIGTERM, SIGHUP, SIGXFSZ: see Interrupts), and whose
// failures are the renderer's messages: "cannot write 'x.png': Permission
// denied". Each call is AtomicFile's.
class OutputFile {
 public:
  OutputFile(std::string path, FileTask task);

  std::optional<std::string> Open() { return Text(File_.Open()); }
  std::FILE* Stream() const { return File_.Stream(); }
  std::optional<std::string> Finish() { return Text(File_.Finish()); }
  std::optional<std::string> Place() { return Text(File_.Place()); }
  std::optional<std::string> Commit() { return Text(File_.Commit()); }

  // Gives up: removes the temporary; returns "cannot write 'x.png': reason".
  std::optional<std::string> Fail(FileFailure failure) { return Text(File_.Fail(failure)); }

  // The writer itself, for the saves that write through it (FileSave).
  AtomicFile& File() { return File_; }

  // The renderer's message for a failure of this file.
  std::optional<std::string> Text(const std::optional<FileFailure>& failure) const;
  // What the renderer says it could not do with this file, without why:
  // "cannot write 'x.png'".
  std::string TaskText() const;

 private:
  AtomicFile File_;
  FileTask Task_;
};

}  // namespace cherepakha
