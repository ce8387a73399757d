#include "FileMessages.h"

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

constexpr ReasonWords kReasonWords[] = {
    // The renderer's English is the C library's own for ENOMEM.
    {FileReason::OutOfMemory, "Cannot allocate memory", "недостаточно памяти"},
    {FileReason::NoSystem, "the command field holds no L-system", "в поле команд нет L-системы"},
    {FileReason::Cancelled, "cancelled", "отменено"},
};

const char* InLanguage(const char* english, const char* russian, Language language) {
  return language == Language::Russian ? russian : english;
}

// strerror_r comes in two kinds; each overload takes what one returns.
[[maybe_unused]] const char* ErrorWords(int result, const char* buffer) {
  return result == 0 ? buffer : "Unknown error";
}
[[maybe_unused]] const char* ErrorWords(const char* result, const char*) {
  return result;
}

}  // namespace

std::string QuotedName(std::string_view text, Language language) {
  std::string quoted = language == Language::Russian ? "«" : "'";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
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
  if (dash == Dash::StandardInput && path == "-") return "standard input";
  return QuotedName(path, language);
}

std::string SystemReasonText(int error) {
  char buffer[256] = "";
  return ErrorWords(strerror_r(error, buffer, sizeof buffer), buffer);
}

std::string ReasonText(const FileFailure& failure, Language language) {
  switch (failure.Reason) {
    case FileReason::System: return SystemReasonText(failure.Error);
    case FileReason::Detail:
    case FileReason::Source: return failure.Detail;
    case FileReason::OutOfMemory:
    case FileReason::NoSystem:
    case FileReason::Cancelled: break;
  }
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
  if (language == Language::English) {
    if (failure.Reason == FileReason::Source) return failure.Detail;
    const bool read = task == FileTask::OpenCommands || task == FileTask::OpenSystem;
    if (read && failure.Reason == FileReason::Detail) {
      return std::string(shown) + ": " + failure.Detail;
    }
  }
  return FileTaskText(task, shown, language) + ": " + ReasonText(failure, language);
}

}  // namespace cherepakha
