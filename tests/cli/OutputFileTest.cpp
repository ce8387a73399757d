/*
 * Drives OutputFile against real paths, with both kinds of temporary where a test must hold for
 * each. The tests open a file, write through its stdio stream and end with Commit, with Finish and
 * then Place, with Fail, or by destroying the object; one checks the refusals of Open alone.
 * Errors come back as an optional message, nullopt meaning success. Afterwards the tests look at
 * the path again and, in a temporary folder, at the names left there, because a temporary must not
 * stay behind.
 */
#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "TempDir.h"

namespace cherepakha {
namespace {

// A file that cannot be opened reads as an empty string, so a test that must tell absent from
// empty asks exists first.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The names in a folder, so that a temporary left behind shows.
std::set<std::string> Names(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Both ways of making the temporary, for the tests that must hold for each.
constexpr Temporary kKinds[] = {Temporary::Unnamed, Temporary::Named};

const char* KindName(Temporary kind) {
  return kind == Temporary::Unnamed ? "unnamed temporary" : "named temporary";
}

// Opens `path`, writes `bytes`, then commits or fails as asked.
std::optional<std::string> WriteThrough(const std::string& path, const std::string& bytes,
                                        bool commit, Temporary kind = Temporary::Unnamed) {
  OutputFile file(path, kind);
  if (std::optional<std::string> error = file.Open()) return error;
  // Few bytes stay in the stream's buffer, so a device that refuses them is noticed only when the
  // buffer is flushed; the caller learns of it from Commit.
  std::fwrite(bytes.data(), 1, bytes.size(), file.Stream());
  return commit ? file.Commit() : file.Fail("given up");
}

TEST(OutputFile, ReplacesTheFileOnlyWhenComplete) {
  // The length, 9 + 1 + 1 = 11, is given because a plain literal would end at the zero byte.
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
        // The block ends the object's life before the folder is looked at; for Drop, the
        // destructor alone has to clear away the temporary.
        OutputFile file(path, kind);
        ASSERT_EQ(file.Open(), std::nullopt);
        std::fputs("new", file.Stream());
        if (row.Ending == End::Commit) {
          EXPECT_EQ(file.Commit(), std::nullopt);
        } else if (row.Ending == End::Fail) {
          EXPECT_EQ(file.Fail("given up"), "cannot write '" + path + "': given up");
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

// An unnamed temporary shows in the folder only once it is put in place, so
// a process killed before that leaves nothing; a named one is there from the
// start. (A file system without O_TMPFILE falls back to the named one.)
TEST(OutputFile, AnUnnamedTemporaryHasNoNameUntilPlaced) {
  const TempDir dir;
  // Asks the file system itself: where it refuses, the unnamed kind falls back to a named one, and
  // the count of names below would not hold. Closing the probe is enough to remove it, as it never
  // had a name.
  const int probe = open(dir.Path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (probe < 0) GTEST_SKIP() << "the temporary folder's file system has no O_TMPFILE";
  close(probe);
  const std::string path = dir.Write("keep.png", "old");
  for (const Temporary kind : kKinds) {
    SCOPED_TRACE(KindName(kind));
    OutputFile file(path, kind);
    ASSERT_EQ(file.Open(), std::nullopt);
    std::fputs("new", file.Stream());
    ASSERT_EQ(file.Finish(), std::nullopt);
    // Finish leaves the old file in place: an unnamed temporary adds no name beside keep.png, a
    // named one makes two.
    EXPECT_EQ(Names(dir).size(), kind == Temporary::Unnamed ? 1u : 2u);
    EXPECT_EQ(ReadAll(path), "old");
    ASSERT_EQ(file.Place(), std::nullopt);
    EXPECT_EQ(Names(dir), std::set<std::string>{"keep.png"});
    EXPECT_EQ(ReadAll(path), "new");
    dir.Write("keep.png", "old");
  }
}

TEST(OutputFile, KeepsPermissionsAndFollowsLinks) {
  for (const Temporary kind : kKinds) {
    SCOPED_TRACE(KindName(kind));
    const TempDir dir;
    const std::string target = dir.Write("target.txt", "old");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    const std::string link = dir.File("link.txt");
    // The relative target is resolved from the link's folder, not from the working directory.
    ASSERT_EQ(symlink("target.txt", link.c_str()), 0);

    ASSERT_EQ(WriteThrough(link, "through the link", true, kind), std::nullopt);
    // Renaming onto the link's own path would have left a regular file here and the target
    // unchanged.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(target), "through the link");
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(dir), (std::set<std::string>{"link.txt", "target.txt"}));

    // 0666 less 027 is 0640. The umask belongs to the whole process, so it is put back once the
    // file is written.
    const mode_t mask = umask(027);
    ASSERT_EQ(WriteThrough(dir.File("new.txt"), "x", true, kind), std::nullopt);
    umask(mask);
    ASSERT_EQ(stat(dir.File("new.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "a new file gets 0666 less the umask";
  }
}

// Renaming a temporary over a device would put a regular file in its place, hence the type check
// after each write. /dev/full opens normally and refuses the bytes, so its error has to come from
// Commit.
TEST(OutputFile, WritesDevicesInPlace) {
  ASSERT_EQ(WriteThrough("/dev/null", "nothing", true), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_EQ(WriteThrough("/dev/full", "nothing", true),
            "cannot write '/dev/full': No space left on device");
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(OutputFile, RefusesWhatCannotBeWrittenBeforeAnyWork) {
  const TempDir dir;
  const std::string readOnly = dir.Write("read-only.png", "kept");
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  const struct {
    std::string Path;
    std::string Error;
    bool Privileged;  // whether root would be let through
  } rows[] = {
      {dir.File("missing/out.png"), "No such file or directory", false},
      {dir.Path(), "Is a directory", false},
      {readOnly, "Permission denied", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Path);
    // Root passes the permission check, so only an ordinary user can see this row refused.
    if (row.Privileged && geteuid() == 0) continue;
    // Nothing is written or committed here: Open alone must refuse the path.
    OutputFile file(row.Path);
    EXPECT_EQ(file.Open(), "cannot write '" + row.Path + "': " + row.Error);
  }
  EXPECT_EQ(ReadAll(readOnly), "kept");
  EXPECT_EQ(Names(dir), (std::set<std::string>{"read-only.png"}));
}

}  // namespace
}  // namespace cherepakha
