#pragma once

// Every message about a file that failed, in the two languages the programs
// speak: the window's Russian and the renderer's English, side by side in
// one table, and the one rule for quoting a name inside a message.

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace cherepakha {

// The window speaks Russian; the renderer's own messages are English.
enum class Language { English, Russian };

// What was being done with a file when it failed.
enum class FileTask { OpenCommands, SaveCommands, SavePicture, OpenSystem, SaveSystem };

// Why a file task failed, without words: the words are the message table's.
enum class FileReason {
  // The system refused; Error holds the errno.
  System,
  // The file's bytes do not fit in memory.
  OutOfMemory,
  // A system file was asked for while the command field holds text.
  NoSystem,
  // Words of their own in Detail: a system file's mistake ("Строка 2: нужно
  // «символ=замена»"), an encoder's complaint.
  Detail,
  // A source being saved could not be read to its end; Detail is its whole
  // message, which names the file it failed to read ("cannot read 'x.txt':
  // Input/output error").
  Source,
  // The person cancelled a save; no message is shown for it.
  Cancelled,
};

struct FileFailure {
  FileReason Reason = FileReason::System;
  int Error = 0;
  std::string Detail;
  bool operator==(const FileFailure&) const = default;
};

inline FileFailure SystemFailure(int error) {
  return {FileReason::System, error, {}};
}
inline FileFailure DetailFailure(std::string detail) {
  return {FileReason::Detail, 0, std::move(detail)};
}

// What "-" names: the renderer reads its standard input for it, the window
// a file called "-".
enum class Dash { FileName, StandardInput };

// A name or an argument as a message quotes it: 'x.png' in English, «x.png»
// in Russian, with every control byte written as \xNN so that a message
// always stays on one line: "a\nb" is 'a\x0ab'. Other bytes pass through.
std::string QuotedName(std::string_view text, Language language);

// How a message names the file at `path`: quoted (QuotedName), or
// "standard input" for "-" where it stands for that (only the renderer
// reads it, in English).
std::string ShownFileName(std::string_view path, Dash dash, Language language);

// The system's words for `error` (an errno value), in the language of the
// process's locale: "No such file or directory". Safe from any thread.
std::string SystemReasonText(int error);

// The Russian words for `error` from the window's own table: "нет такого
// файла или папки" for ENOENT. The table holds every errno that the file
// functions the programs call (open, read, write, rename, linkat, link,
// unlink, fsync, close, stat, lstat, fstat, fchmod, mkstemp, dup, realpath,
// fopen, fwrite, fclose) document; nullptr for any other.
const char* RussianErrorText(int error);

// The errno values that RussianErrorText knows, for the tests that check
// them against the manual pages' lists.
std::span<const int> RussianErrors();

// The words for why a task failed, without the file: the system's reason
// (in Russian from RussianErrorText, the system's own words only for an
// errno that table lacks),
// "недостаточно памяти" / "Cannot allocate memory", "в поле команд нет
// L-системы" / "the command field holds no L-system", or the detail.
std::string ReasonText(const FileFailure& failure, Language language);

// What failed on which file, without why: "cannot read 'x.txt'",
// "Не удалось прочитать команды из файла «x.txt»".
std::string FileTaskText(FileTask task, std::string_view shown, Language language);

// The whole message for a failed task on the file `shown` (a name quoted by
// QuotedName, or "standard input"), without a final full stop:
//   "Не удалось сохранить рисунок в файл «/tmp/a.png»: Permission denied"
//   "cannot write '/tmp/a.png': Permission denied"
// In English a source's failure is its own message alone, as it names the
// file that failed already, and a mistake in a file read whole follows the
// name alone, as the file could be read: "'x.lsys': Строка 2: нужно
// «символ=замена»".
std::string FileFailureText(FileTask task, std::string_view shown, const FileFailure& failure,
                            Language language);

}  // namespace cherepakha
