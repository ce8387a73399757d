/*
 * Checks saving and opening against real files in a temporary folder. A save must put the whole
 * content in place or leave the folder as it was, so the tests look at the file's bytes and also
 * at the names left beside it. Two helpers steer a save from outside: a source that makes its text
 * on demand and can fail at a chosen byte, and a control that cancels at a chosen count. The other
 * tests save held text, an expanded L-system and system files, and check what opening reports for
 * missing or faulty files.
 */
#include "FileSave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "FileRead.h"
#include "LSystemRun.h"
#include "TempDir.h"
#include "TextSource.h"

namespace cherepakha {
namespace {

// A text of `size` bytes, 'a' to 'z' over and over, that is not held and
// fails after `failAt` bytes when asked to.
class CountingSource final : public CommandSource {
 public:
  CountingSource(uint64_t size, uint64_t failAt) : Size_(size), FailAt_(failAt) {}
  // Gives the full size even when the source is set to fail earlier, so a saver can learn of the
  // failure only while reading.
  uint64_t Restart() override {
    At_ = 0;
    return Size_;
  }
  // Fills the buffer unless the end or the failing byte comes first, so a short or zero count can
  // mean either; Failure() tells them apart.
  std::size_t Next(std::span<char> buffer) override {
    const uint64_t end = std::min(Size_, FailAt_);
    std::size_t got = 0;
    while (got < buffer.size() && At_ < end) buffer[got++] = static_cast<char>('a' + At_++ % 26);
    return got;
  }
  std::optional<std::string> Failure() const override {
    // Failure starts when the position reaches the chosen byte. With a limit beyond the size,
    // reading stops at Size_ and this stays empty.
    if (At_ < FailAt_) return std::nullopt;
    return "cannot read 'in.txt': Input/output error";
  }

  // The same letters as Next() gives, built in one piece to compare with the saved file. Both
  // formulas must stay equal: byte 26 is 'a' again.
  static std::string Text(uint64_t size) {
    std::string text;
    for (uint64_t i = 0; i < size; ++i) text += static_cast<char>('a' + i % 26);
    return text;
  }

 private:
  uint64_t Size_;
  uint64_t FailAt_;
  uint64_t At_ = 0;
};

// A control that cancels once `cancelAt` bytes are done, and keeps the
// progress it was told.
class CancelAt final : public RunControl {
 public:
  explicit CancelAt(uint64_t cancelAt) : CancelAt_(cancelAt) {}
  uint64_t Reports = 0;

 protected:
  // Works on the count reported, so a limit of 0 cancels at the very first report, when nothing
  // has been written yet.
  void OnProgress(uint64_t done, uint64_t) override {
    ++Reports;
    if (done >= CancelAt_) Cancel();
  }

 private:
  uint64_t CancelAt_;
};

// The largest 64-bit value, which no position or count in these tests reaches.
constexpr uint64_t kNever = ~uint64_t{0};

TEST(FileSave, SavesAnySourceAPieceAtATimeOrLeavesTheFileAsItWas) {
  // Three full pieces and 17 bytes more make a fourth, short piece, so the save has to handle an
  // uneven end.
  const uint64_t size = 3 * kSavePiece + 17;
  const struct {
    const char* Exercises;
    uint64_t FailAt;
    uint64_t CancelAt;
    std::optional<FileReason> Failure;
  } rows[] = {
      {"saved whole", kNever, kNever, std::nullopt},
      {"the source fails part-way", kSavePiece + 5, kNever, FileReason::Source},
      {"cancelled before the first piece", kNever, 0, FileReason::Cancelled},
      {"cancelled after two pieces", kNever, 2 * kSavePiece, FileReason::Cancelled},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Exercises);
    const TempDir dir;
    // The old content shows whether a save that failed has touched the file.
    const std::string path = dir.Write("out.txt", "kept");
    CountingSource source(size, row.FailAt);
    CancelAt control(row.CancelAt);
    const std::optional<FileFailure> failure = SaveSource(path, source, &control);
    EXPECT_EQ(failure ? std::optional(failure->Reason) : std::nullopt, row.Failure);
    EXPECT_EQ(ReadAll(path), row.Failure ? "kept" : CountingSource::Text(size));
    // Only the target may be left in the folder; a temporary file that was not removed would
    // appear here.
    EXPECT_EQ(Names(dir), std::set<std::string>{"out.txt"});
    if (!row.Failure) {
      EXPECT_EQ(control.Done(), size);
      EXPECT_EQ(control.Total(), size);
      // One report at the start and four pieces give 5.
      EXPECT_EQ(control.Reports, 5u) << "once before, then once a piece";
    }
    if (row.Failure == FileReason::Source) {
      EXPECT_EQ(failure->Detail, "cannot read 'in.txt': Input/output error");
    }
  }
}

TEST(FileSave, HeldTextAndExpansionsSaveTheirBytes) {
  const TempDir dir;
  // The newline and the two bytes above 0x7f must reach the file without any conversion.
  const std::string held = "F+F-[FF]\n\xd0\x96";
  TextSource text(held);
  ASSERT_EQ(SaveSource(dir.File("held.txt"), text), std::nullopt);
  EXPECT_EQ(ReadAll(dir.File("held.txt")), held);

  // The dragon of 16 rounds, several pieces long, against its text built
  // by rewriting in full.
  const LSystemExpansion dragon{{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}}, 16};
  std::string built = dragon.System.Axiom;
  // Each round replaces X and Y and copies the other letters: "FX" becomes "FX+YF+", then
  // "FX+YF++-FX-YF+". The length after n rounds is 4 * 2^n - 2, which is 262142 for 16.
  for (uint32_t round = 0; round < dragon.Rounds; ++round) {
    std::string next;
    for (const char c : built) next += c == 'X' ? "X+YF+" : c == 'Y' ? "-FX-Y" : std::string(1, c);
    built = std::move(next);
  }
  // Makes sure that the comparison crosses piece borders; if the piece size grew too far, the test
  // would stop here instead of passing on a single piece.
  ASSERT_GT(built.size(), 2 * kSavePiece);
  ExpansionSource expansion(dragon);
  ASSERT_EQ(SaveSource(dir.File("dragon.txt"), expansion), std::nullopt);
  // Compared as a plain truth value, so a mismatch does not print two texts of a quarter of a
  // megabyte.
  EXPECT_TRUE(ReadAll(dir.File("dragon.txt")) == built);
}

TEST(FileSave, SystemFilesAreRefusedBeforeTheFileIsTouched) {
  const TempDir dir;
  const LSystemExpansion square{{"F", {{'F', "F+F+F+F"}}}, 1};
  const struct {
    const char* Exercises;
    std::optional<SystemFile> System;
    std::optional<FileFailure> Failure;
  } rows[] = {
      {"no system: the field holds text", std::nullopt, FileFailure{FileReason::NoSystem, 0, {}}},
      {"a step the file cannot hold", SystemFileOf(square, "1\n", "90"),
       DetailFailure("Шаг: значение с переводом строки не записать в файл системы")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Exercises);
    // The folder "missing" does not exist, so trying to open the file would fail with ENOENT.
    // Getting the row's own failure proves that the system is checked first.
    EXPECT_EQ(SaveSystem(dir.File("missing/s.lsys"), row.System), row.Failure)
        << "refused before the folder is looked at";
    EXPECT_EQ(SaveSystem(dir.File("s.lsys"), row.System), row.Failure);
    EXPECT_TRUE(Names(dir).empty());
  }
  ASSERT_EQ(SaveSystem(dir.File("s.lsys"), SystemFileOf(square, "10", "")), std::nullopt);
  // An empty value is still written, as its key and a space, and the check below reads it back as
  // empty rather than as an error.
  EXPECT_EQ(ReadAll(dir.File("s.lsys")),
            "axiom F\nrule F=F+F+F+F\niterations 1\nahead 10\nright \n");
  const SystemFileOpened opened = OpenSystemFileAt(dir.File("s.lsys"), Dash::FileName);
  ASSERT_TRUE(opened.File);
  EXPECT_EQ(*opened.File, SystemFileOf(square, "10", ""));
}

TEST(FileRead, OpensWhatBothProgramsOpen) {
  const TempDir dir;
  dir.Write("-", "F+F");
  dir.Write("bad.lsys", "axiom F\nangle 90\n");
  EXPECT_EQ(ReadFileAt(dir.File("missing.txt"), Dash::FileName).Failure, SystemFailure(ENOENT));
  const FileRead folder = ReadFileAt(dir.Path(), Dash::FileName);
  // On Linux a folder can be opened for reading and it is the read that fails with EISDIR, so this
  // covers a failure that comes after a successful open.
  EXPECT_EQ(folder.Failure, SystemFailure(EISDIR));
  EXPECT_EQ(folder.Bytes, "") << "half a file is kept by no one";

  // The window opens a file called "-" in the current folder.
  const std::filesystem::path before = std::filesystem::current_path();
  // The current folder belongs to the whole process. It is put back before any check runs and
  // before the temporary folder is removed.
  std::filesystem::current_path(dir.Path());
  const FileRead dash = ReadFileAt("-", Dash::FileName);
  std::filesystem::current_path(before);
  EXPECT_EQ(dash.Failure, std::nullopt);
  EXPECT_EQ(dash.Bytes, "F+F");

  const SystemFileOpened bad = OpenSystemFileAt(dir.File("bad.lsys"), Dash::FileName);
  EXPECT_FALSE(bad.File);
  ASSERT_TRUE(bad.Failure);
  EXPECT_EQ(bad.Failure->Reason, FileReason::Detail);
  // rfind with start 0 can match only at the beginning, so this asks whether the message starts
  // with the number of the faulty line.
  EXPECT_EQ(bad.Failure->Detail.rfind("Строка 2: ", 0), 0u) << bad.Failure->Detail;
  EXPECT_EQ(OpenSystemFileAt(dir.File("no.lsys"), Dash::FileName).Failure, SystemFailure(ENOENT));

  // A regular file is left open to be read as it runs; a failure is read's.
  const CommandFileOpened opened = OpenCommandFileAt(dir.File("-"), Dash::FileName);
  ASSERT_TRUE(opened.Source);
  // Restart() gives the size of the text, here the 3 bytes of "F+F".
  EXPECT_EQ(opened.Source->Restart(), 3u);
  EXPECT_EQ(OpenCommandFileAt(dir.File("gone"), Dash::FileName).Read.Failure,
            SystemFailure(ENOENT));
}

}  // namespace
}  // namespace cherepakha
