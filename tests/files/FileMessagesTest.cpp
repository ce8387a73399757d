/*
 * Checks the words shown for file failures: names in quotes, the sentence for a failure in a task,
 * and the words for errno values, in English and Russian. Expected sentences are written out in
 * tables, but the system's own words are taken from strerror at run time, so they match the C
 * library in use. A name passes through QuotedName before it reaches FileFailureText, and each
 * language needs its own quotes. The errno tests hold the Russian table to a list of documented
 * errors, then check the table for repeats, and last try numbers outside it.
 */
#include "FileMessages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace cherepakha {
namespace {

// A control byte becomes a backslash, an x and two lower-case hex digits, so a name with a newline
// (byte 10) still fits on one line as \x0a. Byte 0x7f is escaped too, and an empty name keeps its
// pair of quotes. In the expected strings a doubled backslash is one shown on screen, while the
// single one in \xff puts the raw byte there.
TEST(FileMessages, QuoteNamesOnOneLineInEitherLanguage) {
  const struct {
    std::string_view Text;
    std::string_view English;
    std::string_view Russian;
  } rows[] = {
      {"", "''", "«»"},
      {"plain text", "'plain text'", "«plain text»"},
      {"two\nlines", "'two\\x0alines'", "«two\\x0alines»"},
      {"\r\t\x1b\x7f", "'\\x0d\\x09\\x1b\\x7f'", "«\\x0d\\x09\\x1b\\x7f»"},
      // Bytes above 0x7f pass through, valid UTF-8 or not.
      {"Очистить", "'Очистить'", "«Очистить»"},
      {"a\xff.png", "'a\xff.png'", "«a\xff.png»"},
      // Quotes inside are left as they are: the name ends at the last one.
      {"it's «x»", "'it's «x»'", "«it's «x»»"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.Text));
    EXPECT_EQ(QuotedName(row.Text, Language::English), row.English);
    EXPECT_EQ(QuotedName(row.Text, Language::Russian), row.Russian);
  }
}

// The words replace a name only when it is exactly a dash and the caller passes
// Dash::StandardInput; they carry no quotes, which tells them from a file of that name. Other
// names are quoted and escaped under either setting, as the last check shows.
TEST(FileMessages, NameStandardInputOnlyWhereTheDashMeansIt) {
  EXPECT_EQ(ShownFileName("-", Dash::StandardInput, Language::English), "standard input");
  EXPECT_EQ(ShownFileName("-", Dash::FileName, Language::English), "'-'");
  EXPECT_EQ(ShownFileName("-", Dash::FileName, Language::Russian), "«-»");
  EXPECT_EQ(ShownFileName("a\n", Dash::StandardInput, Language::English), "'a\\x0a'");
}

// Every reason in every task, in both languages, as the programs show them:
// the window's box adds a full stop, the renderer "cherepakha-render: ".
TEST(FileMessages, TableCoversEveryReasonInEveryTask) {
  // SystemFailure carries an errno value and DetailFailure a finished text. The reasons that need
  // neither are built by hand with a zero error and an empty detail.
  const FileFailure denied = SystemFailure(EACCES);
  const FileFailure memory{FileReason::OutOfMemory, 0, {}};
  const FileFailure noSystem{FileReason::NoSystem, 0, {}};
  const FileFailure mistake = DetailFailure("Строка 2: нужно «символ=замена»");
  const FileFailure source{FileReason::Source, 0, "cannot read 'in.txt': Input/output error"};
  const FileFailure cancelled{FileReason::Cancelled, 0, {}};
  // Copied into a string at once, because a later strerror call may overwrite the buffer that the
  // pointer refers to.
  const std::string deniedWords = std::strerror(EACCES);
  // Written out rather than asked of RussianErrorText, so a change to the table's wording shows up
  // here.
  const std::string deniedRussian = "доступ запрещен";
  // In English the two opening tasks share "cannot read" and the three saving tasks share "cannot
  // write", while in Russian each task has its own sentence. Two reasons bend the English pattern:
  // a detail found while opening follows the bare name, and a source's message stands alone
  // without 'x'. The Russian sentence keeps its opening words in both cases.
  const struct {
    FileTask Task;
    FileFailure Failure;
    std::string English;  // naming 'x'
    std::string Russian;  // naming «x»
  } rows[] = {
      {FileTask::OpenCommands, denied, "cannot read 'x': " + deniedWords,
       "Не удалось прочитать команды из файла «x»: " + deniedRussian},
      {FileTask::SaveCommands, denied, "cannot write 'x': " + deniedWords,
       "Не удалось сохранить команды в файл «x»: " + deniedRussian},
      {FileTask::SavePicture, denied, "cannot write 'x': " + deniedWords,
       "Не удалось сохранить рисунок в файл «x»: " + deniedRussian},
      {FileTask::OpenSystem, denied, "cannot read 'x': " + deniedWords,
       "Не удалось прочитать систему из файла «x»: " + deniedRussian},
      {FileTask::SaveSystem, denied, "cannot write 'x': " + deniedWords,
       "Не удалось сохранить систему в файл «x»: " + deniedRussian},
      {FileTask::OpenCommands, memory, "cannot read 'x': Cannot allocate memory",
       "Не удалось прочитать команды из файла «x»: недостаточно памяти"},
      {FileTask::SaveSystem, noSystem, "cannot write 'x': the command field holds no L-system",
       "Не удалось сохранить систему в файл «x»: в поле команд нет L-системы"},
      // A mistake in a file that could be read follows its name in English.
      {FileTask::OpenSystem, mistake, "'x': Строка 2: нужно «символ=замена»",
       "Не удалось прочитать систему из файла «x»: Строка 2: нужно «символ=замена»"},
      {FileTask::SaveSystem,
       DetailFailure("Шаг: значение с переводом строки не записать в файл системы"),
       "cannot write 'x': Шаг: значение с переводом строки не записать в файл системы",
       "Не удалось сохранить систему в файл «x»: Шаг: значение с переводом строки не записать в "
       "файл системы"},
      // A source names the file it could not read itself.
      {FileTask::SaveCommands, source, "cannot read 'in.txt': Input/output error",
       "Не удалось сохранить команды в файл «x»: cannot read 'in.txt': Input/output error"},
      {FileTask::SaveCommands, cancelled, "cannot write 'x': cancelled",
       "Не удалось сохранить команды в файл «x»: отменено"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.English);
    // The name goes in already quoted and is put into the sentence as it is, so the quotes must be
    // made for the same language as the sentence.
    EXPECT_EQ(FileFailureText(row.Task, QuotedName("x", Language::English), row.Failure,
                              Language::English),
              row.English);
    EXPECT_EQ(FileFailureText(row.Task, QuotedName("x", Language::Russian), row.Failure,
                              Language::Russian),
              row.Russian);
  }
}

TEST(FileMessages, SystemReasonsAreTheSystemsWordsInEnglish) {
  // Zero and 100000 are not errors a file call reports; they check that whatever strerror says for
  // such numbers is passed on unchanged.
  for (const int error : {ENOENT, EACCES, EISDIR, ENOSPC, EFBIG, ENOMEM, 0, 100000}) {
    EXPECT_EQ(SystemReasonText(error), std::strerror(error)) << error;
    EXPECT_EQ(ReasonText(SystemFailure(error), Language::English), std::strerror(error));
  }
}

// The errno values each file function the programs call documents in its
// manual page (Linux man-pages 6), as lists copied from there.
struct DocumentedErrors {
  // Used only in the trace of a failing check; one entry may stand for several functions that
  // share a list.
  const char* Function;
  std::vector<int> Errors;
};

// Some names share a number on Linux, such as EAGAIN with EWOULDBLOCK and ENOTSUP with EOPNOTSUPP.
// Repeats do no harm here, since these lists are only looked up, but the Russian table may hold
// such a number once.
const DocumentedErrors kDocumented[] = {
    {"open", {EACCES, EBADF, EBUSY, EDQUOT, EEXIST, EFAULT, EFBIG, EINTR, EINVAL, EISDIR, ELOOP,
              EMFILE, ENAMETOOLONG, ENFILE, ENODEV, ENOENT, ENOMEM, ENOSPC, ENOTDIR, ENXIO,
              EOPNOTSUPP, EOVERFLOW, EPERM, EROFS, ETXTBSY, EWOULDBLOCK}},
    {"read", {EAGAIN, EWOULDBLOCK, EBADF, EFAULT, EINTR, EINVAL, EIO, EISDIR}},
    {"write", {EAGAIN, EWOULDBLOCK, EBADF, EDESTADDRREQ, EDQUOT, EFAULT, EFBIG, EINTR, EINVAL, EIO,
               ENOSPC, EPERM, EPIPE}},
    {"rename", {EACCES, EBUSY, EDQUOT, EFAULT, EINVAL, EISDIR, ELOOP, EMLINK, ENAMETOOLONG, ENOENT,
                ENOMEM, ENOSPC, ENOTDIR, ENOTEMPTY, EEXIST, EPERM, EROFS, EXDEV}},
    {"linkat", {EACCES, EDQUOT, EEXIST, EFAULT, EIO, ELOOP, EMLINK, ENAMETOOLONG, ENOENT, ENOMEM,
                ENOSPC, ENOTDIR, EPERM, EROFS, EXDEV, EBADF, EINVAL}},
    {"unlink", {EACCES, EBUSY, EFAULT, EIO, EISDIR, ELOOP, ENAMETOOLONG, ENOENT, ENOMEM, ENOTDIR,
                EPERM, EROFS, EBADF, EINVAL}},
    {"fsync", {EBADF, EINTR, EIO, ENOSPC, EROFS, EINVAL, EDQUOT}},
    {"close", {EBADF, EINTR, EIO, ENOSPC, EDQUOT}},
    {"stat, lstat, fstat", {EACCES, EBADF, EFAULT, EINVAL, ELOOP, ENAMETOOLONG, ENOENT, ENOMEM,
                            ENOTDIR, EOVERFLOW}},
    {"fchmod", {EACCES, EBADF, EFAULT, EIO, ELOOP, ENAMETOOLONG, ENOENT, ENOMEM, ENOTDIR, EPERM,
                EROFS, ENOTSUP}},
    {"mkstemp", {EEXIST, EINVAL}},  // and open's
    {"dup", {EBADF, EBUSY, EINTR, EINVAL, EMFILE}},
    {"realpath", {EACCES, EINVAL, EIO, ELOOP, ENAMETOOLONG, ENOENT, ENOMEM, ENOTDIR}},
    {"fopen, fwrite, fclose", {EINVAL}},  // and open's, write's, close's
};

// Cyrillic letters are two bytes in UTF-8 starting 0xd0 or 0xd1.
bool HasCyrillic(std::string_view text) {
  // Adding to i rather than subtracting from size() keeps an empty text from wrapping round to a
  // huge bound. A lead byte at the very end does not count, as its second byte is absent.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    // Where char is signed, byte 0xd0 is negative and would not equal 0xd0 without this cast.
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead == 0xd0 || lead == 0xd1) return true;
  }
  return false;
}

TEST(FileMessages, EveryDocumentedErrnoHasRussianWords) {
  for (const DocumentedErrors& function : kDocumented) {
    for (const int error : function.Errors) {
      SCOPED_TRACE(std::string(function.Function) + ": " + std::strerror(error));
      const char* russian = RussianErrorText(error);
      // Must stop the test here: the next check turns the pointer into a string_view, which is
      // undefined for null.
      ASSERT_NE(russian, nullptr);
      EXPECT_TRUE(HasCyrillic(russian)) << russian;
      // Ties the two lookups together: the sentence shown to the user has to take its words from
      // the same table.
      EXPECT_EQ(ReasonText(SystemFailure(error), Language::Russian), russian);
    }
  }
}

TEST(FileMessages, RussianTableHasEachErrnoOnceInWordsOfItsOwn) {
  const std::span<const int> errors = RussianErrors();
  std::set<int> seen;
  std::set<std::string> words;
  for (const int error : errors) {
    SCOPED_TRACE(std::strerror(error));
    // insert reports false in second when the number was already in the set.
    EXPECT_TRUE(seen.insert(error).second) << "listed twice";
    words.insert(RussianErrorText(error));
  }
  // The set drops equal texts, so a smaller size means that two numbers share their words. A
  // number listed twice makes this fail as well.
  EXPECT_EQ(words.size(), errors.size()) << "two errors in the same words";
}

TEST(FileMessages, ErrnoOutsideTheTableFallsBackToTheSystemsWords) {
  for (const int error : {EHOSTUNREACH, ECONNRESET, 100000}) {
    // Guards the sample itself: if one of these numbers gained Russian words, the row would no
    // longer test the fallback.
    ASSERT_EQ(RussianErrorText(error), nullptr) << error;
    EXPECT_EQ(ReasonText(SystemFailure(error), Language::Russian), std::strerror(error));
  }
}

}  // namespace
}  // namespace cherepakha
