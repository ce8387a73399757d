#pragma once

// The one way both programs write a file: to a temporary in the target's
// folder, which replaces the target only once it is complete, so that a
// failure, a cancel or a kill leaves the target as it was.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "FileMessages.h"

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

// Whoever removes named temporaries when the process is ended from outside:
// the renderer's signal handler (cli/Interrupts). The writer tells it each
// name it creates and forgets, and holds it off meanwhile, so that creating
// or renaming a file and recording it are atomic for it.
class TemporaryWatcher {
 public:
  virtual ~TemporaryWatcher() = default;
  virtual void Hold() = 0;
  virtual void Release() = 0;
  // Returns a handle for Forget, or -1 when the path could not be recorded.
  virtual int Watch(const std::string& path) = 0;
  virtual void Forget(int handle) = 0;
};

// A file written so that nothing is lost on the way: checked before the work
// starts, written to a temporary in the same folder, and renamed over the
// target only when complete. A failure, or a file never placed, removes the
// temporary and leaves whatever was at the path byte for byte as it was; so
// does a SIGKILL, when the temporary has no name until the file is placed.
// A path that is not a regular file (/dev/null, a pipe, a terminal, a link
// that leads nowhere) is written in place; a link to a file replaces the file.
// Failures carry no words; the message table gives them (FileFailureText).
class AtomicFile {
 public:
  explicit AtomicFile(std::string path, TemporaryWatcher* watcher = nullptr,
                      Temporary kind = Temporary::Unnamed)
      : Path_(std::move(path)), Watcher_(watcher), Kind_(kind) {}
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  const std::string& Path() const { return Path_; }

  // Checks that the path can be written (an existing file must be writable)
  // and creates the temporary beside it, with the existing file's permission
  // bits or, for a new one, those the umask gives. Returns the failure:
  // EACCES for a read-only file, EISDIR for a folder.
  std::optional<FileFailure> Open();

  // The stream to write to; only between Open and Finish or Fail.
  std::FILE* Stream() const { return File_; }

  // Writes all of `bytes` to the stream. On failure (a full disk, a file
  // size limit) removes the temporary and returns why.
  std::optional<FileFailure> Write(std::string_view bytes);

  // Flushes the bytes to the disk and closes the file, which is then complete
  // but not yet in place. On failure (a full disk shows up here) removes the
  // temporary and returns why.
  std::optional<FileFailure> Finish();

  // Renames the finished temporary over the path. Several files finished
  // first and placed after replace nothing unless all of them were written.
  // On failure removes the temporary and returns why. An unnamed temporary
  // is first linked under a hidden name, for the moment before the rename,
  // as a file without a name cannot replace one.
  std::optional<FileFailure> Place();

  // Finish, then Place.
  std::optional<FileFailure> Commit();

  // Gives up: removes the temporary and returns `failure`, for the caller to
  // pass on.
  FileFailure Fail(FileFailure failure);

 private:
  FileFailure Failure(int error);
  int OpenNamed();
  int LinkUnnamed();
  void Discard();

  std::string Path_;
  TemporaryWatcher* Watcher_;
  Temporary Kind_;
  std::string Target_;     // Path_, or the file a link at Path_ names
  std::string Temporary_;  // the named temporary; empty when there is none
  std::FILE* File_ = nullptr;
  // The unnamed temporary, from Open to Place: open as long as it has no
  // name, as closing it would delete it.
  bool Unnamed_ = false;
  int UnnamedHandle_ = -1;
  int WatchHandle_ = -1;
};

}  // namespace cherepakha
