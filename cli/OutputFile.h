#pragma once

// An output file that replaces its target only once it is complete, so that
// a failure or a kill leaves the target as it was.

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace cherepakha {

// How the temporary a file is written to is made.
enum class Temporary {
  // A file with no name in the target's folder (O_TMPFILE), given a name only
  // when complete, so that even a SIGKILL leaves nothing behind. Where the
  // file system cannot make one, a named temporary as below.
  Unnamed,
  // A hidden name beside the target, ".out.png.k3Zp9q", there from Open on.
  Named,
};

// A file the renderer writes, made so that nothing is lost on the way: it is
// checked before the work starts, written to a temporary in the same folder,
// and renamed over the target only when complete. An interrupt (SIGINT,
// SIGTERM, SIGHUP, SIGXFSZ), a failure or a file never committed removes the
// temporary and leaves whatever was at the path byte for byte as it was; so
// does a SIGKILL, when the temporary has no name until the file is placed.
// A path that is not a regular file (/dev/null, a pipe, a terminal, a link
// that leads nowhere) is written in place; a link to a file replaces the file.
class OutputFile {
 public:
  explicit OutputFile(std::string path, Temporary kind = Temporary::Unnamed)
      : Path_(std::move(path)), Kind_(kind) {}
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Checks that the path can be written (an existing file must be writable)
  // and creates the temporary beside it, with the existing file's permission
  // bits or, for a new one, those the umask gives. On failure returns the
  // reason: "cannot write 'x.png': Permission denied".
  std::optional<std::string> Open();

  // The stream to write to; only between Open and Commit or Fail.
  std::FILE* Stream() const { return File_; }

  // Flushes the bytes to the disk and closes the file, which is then complete
  // but not yet in place. On failure (a full disk shows up here) removes the
  // temporary and returns the reason.
  std::optional<std::string> Finish();

  // Renames the finished temporary over the path. Several files finished
  // first and placed after replace nothing unless all of them were written.
  // On failure removes the temporary and returns the reason. An unnamed
  // temporary is first linked under a hidden name, for the moment before the
  // rename, as a file without a name cannot replace one.
  std::optional<std::string> Place();

  // Finish, then Place.
  std::optional<std::string> Commit();

  // Gives up: removes the temporary; returns "cannot write 'x.png': reason".
  std::optional<std::string> Fail(const std::string& reason);

 private:
  std::optional<std::string> Failure(int error);
  int OpenNamed();
  int LinkUnnamed();
  void Discard();

  std::string Path_;
  Temporary Kind_;
  std::string Target_;     // Path_, or the file a link at Path_ names
  std::string Temporary_;  // the named temporary; empty when there is none
  std::FILE* File_ = nullptr;
  // The unnamed temporary, from Open to Place: open as long as it has no
  // name, as closing it would delete it.
  bool Unnamed_ = false;
  int UnnamedHandle_ = -1;
  int InterruptHandle_ = -1;
};

}  // namespace cherepakha
