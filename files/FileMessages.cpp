/*
 * Builds a failure message out of constant tables: FileFailureText joins the task's words and the
 * shown name, put together by FileTaskText, with the reason from ReasonText. ReasonText takes that
 * reason from the failure's own Detail, from the errno lookups or from the table of the programs'
 * reasons. The text functions append the name as it stands, so a caller quotes it first with
 * ShownFileName or QuotedName. The tables are never written to, so the functions share no changing
 * state.
 */
#include "FileMessages.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cherepakha {
namespace {

// The two languages' words for a task, side by side: what the task failed to
// do, up to the file's name.
struct TaskWords {
  FileTask Task;
  const char* English;
  const char* Russian;
};

// Each FileTask needs a row: for a task without one FileTaskText would start with the space before
// the name. The words end without that space, which FileTaskText adds.
constexpr TaskWords kTaskWords[] = {
    {FileTask::OpenCommands, "cannot read", "Не удалось прочитать команды из файла"},
    {FileTask::SaveCommands, "cannot write", "Не удалось сохранить команды в файл"},
    {FileTask::SavePicture, "cannot write", "Не удалось сохранить рисунок в файл"},
    {FileTask::OpenSystem, "cannot read", "Не удалось прочитать систему из файла"},
    {FileTask::SaveSystem, "cannot write", "Не удалось сохранить систему в файл"},
};

// The reasons of the programs' own, side by side.
struct ReasonWords {
  FileReason Reason;
  const char* English;
  const char* Russian;
};

// Holds only the reasons for which ReasonText leaves its switch; System, Detail and Source return
// before this table is searched.
constexpr ReasonWords kReasonWords[] = {
    // The renderer's English is the C library's own for ENOMEM.
    {FileReason::OutOfMemory, "Cannot allocate memory", "недостаточно памяти"},
    {FileReason::NoSystem, "the command field holds no L-system", "в поле команд нет L-системы"},
    {FileReason::Cancelled, "cancelled", "отменено"},
};

// The Russian words for the errno values of the file functions, one a line.
struct ErrnoWords {
  int Error;
  const char* Russian;
};

// One row for each number: RussianErrorText returns the first match, so a second row with an equal
// value would never be reached, yet RussianErrors would list it twice.
constexpr ErrnoWords kRussianErrors[] = {
    {EACCES, "доступ запрещен"},
    {EAGAIN, "ресурс временно недоступен, попробуйте еще раз"},
    {EBADF, "неверный дескриптор файла"},
    {EBUSY, "файл или устройство занято"},
    {EDESTADDRREQ, "не указан адрес назначения"},
    {EDQUOT, "превышена дисковая квота"},
    {EEXIST, "файл уже существует"},
    {EFAULT, "неверный адрес в памяти"},
    {EFBIG, "файл слишком велик"},
    {EINTR, "прервано сигналом"},
    {EINVAL, "недопустимый аргумент"},
    {EIO, "ошибка ввода-вывода"},
    {EISDIR, "это папка, а не файл"},
    {ELOOP, "слишком много символических ссылок подряд"},
    {EMFILE, "программа открыла слишком много файлов"},
    {EMLINK, "слишком много ссылок на файл"},
    {ENAMETOOLONG, "слишком длинное имя файла"},
    {ENFILE, "в системе открыто слишком много файлов"},
    {ENODEV, "нет такого устройства"},
    {ENOENT, "нет такого файла или папки"},
    {ENOMEM, "недостаточно памяти"},
    {ENOSPC, "на диске не осталось места"},
    {ENOTDIR, "часть пути — не папка"},
    {ENOTEMPTY, "папка не пуста"},
    {ENXIO, "нет такого устройства или адреса"},
    {EOPNOTSUPP, "операция не поддерживается"},
    {EOVERFLOW, "значение слишком велико для типа данных"},
    {EPERM, "операция не позволена"},
    {EPIPE, "канал закрыт с другой стороны"},
    {EROFS, "файловая система только для чтения"},
    {ETXTBSY, "файл занят: он выполняется"},
    {EXDEV, "файлы на разных файловых системах"},
    // EWOULDBLOCK and ENOTSUP are EAGAIN and EOPNOTSUPP on Linux.
    {ESTALE, "устаревший дескриптор сетевого файла"},
    {ENOLCK, "нет свободных блокировок"},
};

const char* InLanguage(const char* english, const char* russian, Language language) {
  return language == Language::Russian ? russian : english;
}

// strerror_r comes in two kinds; each overload takes what one returns.
[[maybe_unused]] const char* ErrorWords(int result, const char* buffer) {
  // This kind returns 0 once the words are in the buffer; after any other result the buffer is not
  // used.
  return result == 0 ? buffer : "Unknown error";
}
// This kind may return a constant string and leave the buffer untouched, so only the returned
// pointer counts.
[[maybe_unused]] const char* ErrorWords(const char* result, const char*) {
  return result;
}

}  // namespace

std::string QuotedName(std::string_view text, Language language) {
  std::string quoted = language == Language::Russian ? "«" : "'";
  for (const char c : text) {
    // Where char is signed, the bytes of a Cyrillic letter are negative and would pass the test
    // below 0x20; as unsigned values they stay above it and are copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      // Room for four characters and the closing null: a line feed, byte 10, becomes \x0a.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  quoted += language == Language::Russian ? "»" : "'";
  return quoted;
}

std::string ShownFileName(std::string_view path, Dash dash, Language language) {
  // With Dash::FileName the same "-" goes on to be quoted, as '-' in English.
  if (dash == Dash::StandardInput && path == "-") return "standard input";
  return QuotedName(path, language);
}

std::string SystemReasonText(int error) {
  char buffer[256] = "";
  // The type that strerror_r returns picks the overload, and the words are copied into the
  // returned string before the buffer goes out of scope.
  return ErrorWords(strerror_r(error, buffer, sizeof buffer), buffer);
}

const char* RussianErrorText(int error) {
  for (const ErrnoWords& words : kRussianErrors) {
    if (words.Error == error) return words.Russian;
  }
  return nullptr;
}

std::span<const int> RussianErrors() {
  // Built on the first call and kept for the life of the process, so the returned span stays
  // valid.
  static const auto errors = [] {
    std::array<int, std::size(kRussianErrors)> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = kRussianErrors[i].Error;
    return values;
  }();
  return errors;
}

std::string ReasonText(const FileFailure& failure, Language language) {
  switch (failure.Reason) {
    case FileReason::System:
      if (language == Language::Russian) {
        // A null from the table falls through to the system's words, so an errno without a row
        // still gets a reason.
        if (const char* russian = RussianErrorText(failure.Error)) return russian;
      }
      return SystemReasonText(failure.Error);
    case FileReason::Detail:
    case FileReason::Source: return failure.Detail;
    case FileReason::OutOfMemory:
    case FileReason::NoSystem:
    case FileReason::Cancelled: break;
  }
  // Only the three reasons that break out of the switch get here, and each has a row, so the empty
  // string below is left for a value outside the enum.
  for (const ReasonWords& words : kReasonWords) {
    if (words.Reason == failure.Reason) return InLanguage(words.English, words.Russian, language);
  }
  return {};
}

std::string FileTaskText(FileTask task, std::string_view shown, Language language) {
  std::string text;
  for (const TaskWords& words : kTaskWords) {
    if (words.Task == task) text = InLanguage(words.English, words.Russian, language);
  }
  text += ' ';
  text += shown;
  return text;
}

std::string FileFailureText(FileTask task, std::string_view shown, const FileFailure& failure,
                            Language language) {
  // Russian skips both special cases: a source's failure there follows the task's words, as in "Не
  // удалось сохранить команды в файл «a.txt»: cannot read 'x.txt': Input/output error".
  if (language == Language::English) {
    if (failure.Reason == FileReason::Source) return failure.Detail;
    // A Detail from a save keeps "cannot write" before the name, since only the two opening tasks
    // count as reads.
    const bool read = task == FileTask::OpenCommands || task == FileTask::OpenSystem;
    if (read && failure.Reason == FileReason::Detail) {
      return std::string(shown) + ": " + failure.Detail;
    }
  }
  return FileTaskText(task, shown, language) + ": " + ReasonText(failure, language);
}

}  // namespace cherepakha
