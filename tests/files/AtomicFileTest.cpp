#include "AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "TempDir.h"
#include "Unprivileged.h"

namespace cherepakha {
namespace {

// Both ways of making the temporary, for the tests that must hold for each:
// Named is the one a file system without O_TMPFILE falls back to.
constexpr Temporary kKinds[] = {Temporary::Unnamed, Temporary::Named};

const char* KindName(Temporary kind) {
  return kind == Temporary::Unnamed ? "unnamed temporary" : "named temporary";
}

// Opens `path`, writes `bytes`, then commits or gives up as asked.
std::optional<FileFailure> WriteThrough(const std::string& path, const std::string& bytes,
                                        bool commit, Temporary kind = Temporary::Unnamed) {
  AtomicFile file(path, nullptr, kind);
  if (std::optional<FileFailure> failure = file.Open()) return failure;
  if (std::optional<FileFailure> failure = file.Write(bytes)) return failure;
  return commit ? file.Commit() : file.Fail(DetailFailure("given up"));
}

TEST(AtomicFile, ReplacesTheFileOnlyWhenComplete) {
  const std::string precious("precious\n\x00\xff", 11);
  enum class End { Commit, Fail, Drop };
  const struct {
    const char* Exercises;
    bool Existing;
    End Ending;
    std::optional<std::string> After;  // the file's bytes afterwards, nullopt for no file
  } rows[] = {
      {"a new file, committed", false, End::Commit, "new"},
      {"a new file, given up: nothing is created", false, End::Fail, std::nullopt},
      {"a new file, opened and dropped", false, End::Drop, std::nullopt},
      {"an existing file, committed", true, End::Commit, "new"},
      {"an existing file, given up: kept byte for byte", true, End::Fail, precious},
      {"an existing file, opened and dropped: kept", true, End::Drop, precious},
  };
  for (const Temporary kind : kKinds) {
    for (const auto& row : rows) {
      SCOPED_TRACE(row.Exercises);
      SCOPED_TRACE(KindName(kind));
      const TempDir dir;
      const std::string path = dir.File("keep.png");
      if (row.Existing) dir.Write("keep.png", precious);
      {
        AtomicFile file(path, nullptr, kind);
        ASSERT_EQ(file.Open(), std::nullopt);
        ASSERT_EQ(file.Write("new"), std::nullopt);
        if (row.Ending == End::Commit) {
          EXPECT_EQ(file.Commit(), std::nullopt);
        } else if (row.Ending == End::Fail) {
          EXPECT_EQ(file.Fail(DetailFailure("given up")), DetailFailure("given up"));
        }
      }
      const std::optional<std::string> after =
          std::filesystem::exists(path) ? std::optional(ReadAll(path)) : std::nullopt;
      EXPECT_EQ(after, row.After);
      EXPECT_EQ(Names(dir),
                row.After ? std::set<std::string>{"keep.png"} : std::set<std::string>{});
    }
  }
}

TEST(AtomicFile, AWriteThatFailsLeavesTheFileAndNoTemporary) {
  // Larger than stdio's buffer, so that some writes fail in Write and the
  // rest only when Finish flushes.
  const struct {
    const char* Exercises;
    std::size_t Size;
  } rows[] = {{"fails in Finish's flush", 100}, {"fails in Write", 1 << 20}};
  for (const Temporary kind : kKinds) {
    for (const auto& row : rows) {
      SCOPED_TRACE(row.Exercises);
      SCOPED_TRACE(KindName(kind));
      const TempDir dir;
      const std::string path = dir.Write("keep.txt", "kept");
      std::optional<FileFailure> failure;
      {
        const FileSizeLimit full(64);
        failure = WriteThrough(path, std::string(row.Size, 'F'), true, kind);
      }
      EXPECT_EQ(failure, SystemFailure(EFBIG));
      EXPECT_EQ(ReadAll(path), "kept");
      EXPECT_EQ(Names(dir), std::set<std::string>{"keep.txt"});
    }
  }
}

// An unnamed temporary shows in the folder only once it is put in place, so
// a process killed before that leaves nothing; a named one is there from the
// start.
TEST(AtomicFile, AnUnnamedTemporaryHasNoNameUntilPlaced) {
  const TempDir dir;
  const int probe = open(dir.Path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (probe < 0) GTEST_SKIP() << "the temporary folder's file system has no O_TMPFILE";
  close(probe);
  const std::string path = dir.Write("keep.png", "old");
  for (const Temporary kind : kKinds) {
    SCOPED_TRACE(KindName(kind));
    AtomicFile file(path, nullptr, kind);
    ASSERT_EQ(file.Open(), std::nullopt);
    ASSERT_EQ(file.Write("new"), std::nullopt);
    ASSERT_EQ(file.Finish(), std::nullopt);
    EXPECT_EQ(Names(dir).size(), kind == Temporary::Unnamed ? 1u : 2u);
    EXPECT_EQ(ReadAll(path), "old");
    ASSERT_EQ(file.Place(), std::nullopt);
    EXPECT_EQ(Names(dir), std::set<std::string>{"keep.png"});
    EXPECT_EQ(ReadAll(path), "new");
    dir.Write("keep.png", "old");
  }
}

// A watcher that records what the writer tells it, as the renderer's signal
// handler would act on it.
class RecordingWatcher final : public TemporaryWatcher {
 public:
  void Hold() override { ++Depth; }
  void Release() override { --Depth; }
  int Watch(const std::string& path) override {
    // Recorded while held, and only once the file is there to be removed.
    EXPECT_GT(Depth, 0) << "recorded without holding the handler off";
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    Watched.push_back(path);
    return static_cast<int>(Watched.size()) - 1;
  }
  void Forget(int handle) override {
    EXPECT_GT(Depth, 0) << "forgotten without holding the handler off";
    ASSERT_GE(handle, 0);
    Forgotten.push_back(Watched[static_cast<std::size_t>(handle)]);
  }

  int Depth = 0;
  std::vector<std::string> Watched;
  std::vector<std::string> Forgotten;
};

// Every named temporary is given to the watcher while it exists, in the
// target's folder, and taken back once it is renamed or removed.
TEST(AtomicFile, TellsTheWatcherEveryNamedTemporary) {
  enum class End { Commit, Fail };
  for (const Temporary kind : kKinds) {
    for (const End end : {End::Commit, End::Fail}) {
      SCOPED_TRACE(KindName(kind));
      SCOPED_TRACE(end == End::Commit ? "committed" : "given up");
      const TempDir dir;
      RecordingWatcher watcher;
      {
        AtomicFile file(dir.File("out.txt"), &watcher, kind);
        ASSERT_EQ(file.Open(), std::nullopt);
        // An unnamed temporary needs no one to remove it until it has a name.
        EXPECT_EQ(watcher.Watched.size(), kind == Temporary::Named ? 1u : 0u);
        ASSERT_EQ(file.Write("x"), std::nullopt);
        if (end == End::Commit) {
          ASSERT_EQ(file.Commit(), std::nullopt);
        } else {
          file.Fail(DetailFailure("given up"));
        }
      }
      EXPECT_EQ(watcher.Depth, 0) << "holds and releases do not pair";
      EXPECT_EQ(watcher.Forgotten, watcher.Watched);
      for (const std::string& path : watcher.Watched) {
        EXPECT_EQ(path.rfind(dir.Path() + "/.out.txt.", 0), 0u) << path;
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
      }
      if (end == End::Commit) {
        EXPECT_EQ(watcher.Watched.size(), 1u);
      }
    }
  }
}

TEST(AtomicFile, KeepsPermissionsAndFollowsLinks) {
  for (const Temporary kind : kKinds) {
    SCOPED_TRACE(KindName(kind));
    const TempDir dir;
    const std::string target = dir.Write("target.txt", "old");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    const std::string link = dir.File("link.txt");
    ASSERT_EQ(symlink("target.txt", link.c_str()), 0);

    ASSERT_EQ(WriteThrough(link, "through the link", true, kind), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(target), "through the link");
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(dir), (std::set<std::string>{"link.txt", "target.txt"}));

    const mode_t mask = umask(027);
    ASSERT_EQ(WriteThrough(dir.File("new.txt"), "x", true, kind), std::nullopt);
    umask(mask);
    ASSERT_EQ(stat(dir.File("new.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "a new file gets 0666 less the umask";
  }
}

TEST(AtomicFile, WritesDevicesInPlace) {
  ASSERT_EQ(WriteThrough("/dev/null", "nothing", true), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_EQ(WriteThrough("/dev/full", "nothing", true), SystemFailure(ENOSPC));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(AtomicFile, RefusesWhatCannotBeWrittenBeforeAnyWork) {
  const TempDir dir;
  const std::string readOnly = dir.Write("read-only.png", "kept");
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  dir.Write("plain", "a file, not a folder");
  const struct {
    std::string Path;
    int Error;
    bool Privileged;  // whether root would be let through: run as an ordinary user
  } rows[] = {
      {dir.File("missing/out.png"), ENOENT, false},
      {dir.File("plain/out.png"), ENOTDIR, false},
      {dir.Path(), EISDIR, false},
      {readOnly, EACCES, true},
  };
  for (const Temporary kind : kKinds) {
    for (const auto& row : rows) {
      SCOPED_TRACE(row.Path);
      SCOPED_TRACE(KindName(kind));
      std::optional<Unprivileged> unprivileged;
      if (row.Privileged) unprivileged.emplace(dir.Path());
      AtomicFile file(row.Path, nullptr, kind);
      EXPECT_EQ(file.Open(), SystemFailure(row.Error));
    }
  }
  EXPECT_EQ(ReadAll(readOnly), "kept");
  EXPECT_EQ(Names(dir), (std::set<std::string>{"plain", "read-only.png"}));
}

}  // namespace
}  // namespace cherepakha
