#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>

namespace cherepakha {
namespace {

// The folder part of `path` with its slash ("pictures/"), or "" for the
// current folder.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name for the temporary, hidden and unlikely to be taken:
// "pictures/.out.png.k3Zp9q".
std::string TemporaryName(const std::string& path) {
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(getpid())};
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = FolderOf(path) + "." + path.substr(FolderOf(path).size()) + ".";
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

// Holds the watcher off for as long as it lives; nothing without one.
class Held {
 public:
  explicit Held(TemporaryWatcher* watcher) : Watcher_(watcher) {
    if (Watcher_ != nullptr) Watcher_->Hold();
  }
  ~Held() {
    if (Watcher_ != nullptr) Watcher_->Release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  TemporaryWatcher* Watcher_;
};

}  // namespace

AtomicFile::~AtomicFile() {
  Discard();
}

std::optional<FileFailure> AtomicFile::Open() {
  // Through a symbolic link the file it names is replaced, not the link.
  Target_ = Path_;
  struct stat link {};
  if (lstat(Path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* resolved = realpath(Path_.c_str(), nullptr)) {
      Target_ = resolved;
      std::free(resolved);
    }
  }
  struct stat target {};
  const bool exists = stat(Target_.c_str(), &target) == 0;
  const bool dangling = !exists && lstat(Target_.c_str(), &link) == 0;
  if (dangling || (exists && !S_ISREG(target.st_mode))) {
    File_ = std::fopen(Path_.c_str(), "wb");
    if (File_ == nullptr) return Failure(errno);
    return std::nullopt;
  }
  mode_t mode = 0666;  // less the umask, as for any new file
  if (exists) {
    // The rename would replace a file its owner has made read-only; it is
    // refused as writing into it always was.
    const int fd = open(Target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Failure(errno);
    close(fd);
    mode = target.st_mode & 07777;
  }

  int fd = -1;
  if (Kind_ == Temporary::Unnamed) {
    // Any failure here (an old kernel, a file system without O_TMPFILE, a
    // folder that cannot be written) leaves it to the named temporary to
    // succeed or to give the reason.
    const std::string folder = FolderOf(Target_);
    fd = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    Unnamed_ = fd >= 0;
  }
  if (fd < 0) {
    fd = OpenNamed();
    if (fd < 0) return Failure(errno);
  }
  if (!exists) {
    const mode_t mask = umask(0);
    umask(mask);
    mode &= ~mask;
  }
  if (fchmod(fd, mode) != 0 || (File_ = fdopen(fd, "wb")) == nullptr) {
    const int error = errno;
    close(fd);
    return Failure(error);
  }
  return std::nullopt;
}

int AtomicFile::OpenNamed() {
  const Held held(Watcher_);
  int fd = -1;
  do {
    Temporary_ = TemporaryName(Target_);
    fd = open(Temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  } while (fd < 0 && errno == EEXIST);
  if (fd < 0) {
    const int error = errno;
    Temporary_.clear();
    errno = error;
    return -1;
  }
  if (Watcher_ != nullptr) WatchHandle_ = Watcher_->Watch(Temporary_);
  return fd;
}

std::optional<FileFailure> AtomicFile::Write(std::string_view bytes) {
  if (File_ == nullptr) return Fail(SystemFailure(EBADF));
  // fwrite goes on after a short write, so a count short of the whole comes
  // with the error that stopped it.
  if (std::fwrite(bytes.data(), 1, bytes.size(), File_) != bytes.size()) return Failure(errno);
  return std::nullopt;
}

std::optional<FileFailure> AtomicFile::Finish() {
  if (File_ == nullptr) return Fail(SystemFailure(EBADF));
  if (std::fflush(File_) != 0) return Failure(errno);
  const bool temporary = Unnamed_ || !Temporary_.empty();
  // Renamed before its bytes reach the disk, a file could come back empty
  // after a crash, with the old file gone.
  if (temporary && fsync(fileno(File_)) != 0) return Failure(errno);
  // An unnamed file lives only while it is open.
  if (Unnamed_ && (UnnamedHandle_ = dup(fileno(File_))) < 0) return Failure(errno);
  std::FILE* file = std::exchange(File_, nullptr);
  if (std::fclose(file) != 0) return Failure(errno);
  return std::nullopt;
}

int AtomicFile::LinkUnnamed() {
  // Linking through /proc needs no privilege; AT_EMPTY_PATH serves where
  // /proc is not mounted but needs CAP_DAC_READ_SEARCH.
  const std::string self = "/proc/self/fd/" + std::to_string(UnnamedHandle_);
  int result = -1;
  do {
    Temporary_ = TemporaryName(Target_);
    result = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, Temporary_.c_str(), AT_SYMLINK_FOLLOW);
    if (result != 0 && errno == ENOENT) {
      result = linkat(UnnamedHandle_, "", AT_FDCWD, Temporary_.c_str(), AT_EMPTY_PATH);
    }
  } while (result != 0 && errno == EEXIST);
  if (result != 0) {
    const int error = errno;
    Temporary_.clear();
    errno = error;
    return -1;
  }
  if (Watcher_ != nullptr) WatchHandle_ = Watcher_->Watch(Temporary_);
  close(std::exchange(UnnamedHandle_, -1));
  Unnamed_ = false;
  return 0;
}

std::optional<FileFailure> AtomicFile::Commit() {
  if (std::optional<FileFailure> failure = Finish()) return failure;
  return Place();
}

std::optional<FileFailure> AtomicFile::Place() {
  const Held held(Watcher_);
  if (Unnamed_) {
    if (UnnamedHandle_ < 0) return Fail(SystemFailure(EBADF));
    if (LinkUnnamed() != 0) return Failure(errno);
  }
  if (Temporary_.empty()) return std::nullopt;
  if (std::rename(Temporary_.c_str(), Target_.c_str()) != 0) return Failure(errno);
  if (Watcher_ != nullptr) Watcher_->Forget(std::exchange(WatchHandle_, -1));
  Temporary_.clear();
  return std::nullopt;
}

FileFailure AtomicFile::Fail(FileFailure failure) {
  Discard();
  return failure;
}

FileFailure AtomicFile::Failure(int error) {
  return Fail(SystemFailure(error));
}

void AtomicFile::Discard() {
  if (File_ != nullptr) std::fclose(std::exchange(File_, nullptr));
  if (UnnamedHandle_ >= 0) close(std::exchange(UnnamedHandle_, -1));
  Unnamed_ = false;
  if (Temporary_.empty()) return;
  const Held held(Watcher_);
  unlink(Temporary_.c_str());
  if (Watcher_ != nullptr) Watcher_->Forget(std::exchange(WatchHandle_, -1));
  Temporary_.clear();
}

}  // namespace cherepakha
