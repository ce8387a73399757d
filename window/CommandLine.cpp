/*
 * Turns the program's arguments into a StartRequest and answers the requests that need no window.
 * Parsing only records what was asked, or why it cannot be understood; it prints nothing and does
 * not open the named file. AnswerWithoutWindow then prints and yields the exit status, or returns
 * nothing, which tells the caller to go on and open the window.
 */
#include "CommandLine.h"

#include <cstdio>

#include "FileMessages.h"
#include "LicenceNotice.h"

namespace cherepakha {
namespace {

constexpr int kExitUsage = 2;

// Starts from a fresh request, so a file seen earlier is dropped. Mode stays Window, which is why
// AnswerWithoutWindow must look at UsageError before Mode.
StartRequest Usage(std::string message) {
  StartRequest request;
  request.UsageError = std::move(message);
  return request;
}

// An argument as a usage error quotes it, by the rule of every name in a
// message, on one line whatever it holds.
std::string Quote(std::string_view text) {
  return QuotedName(text, Language::English);
}

}  // namespace

StartRequest ParseStartArguments(std::span<const std::string_view> args) {
  StartRequest request;
  bool operandsOnly = false;
  for (const std::string_view arg : args) {
    // A lone "-" and an empty argument are too short to be options and count as files. After "--"
    // nothing is an option, so a second "--" is a file name.
    const bool option = !operandsOnly && arg.size() > 1 && arg.starts_with('-');
    if (option && arg == "--") {
      operandsOnly = true;
    } else if (option && (arg == "-h" || arg == "--help")) {
      // Returning at once makes the order matter: "-h --bogus" prints the help, while "--bogus -h"
      // is a usage error.
      return StartRequest{StartMode::Help, std::nullopt, std::nullopt};
    } else if (option && arg == "--version") {
      return StartRequest{StartMode::Version, std::nullopt, std::nullopt};
    } else if (option) {
      return Usage("unknown option " + Quote(arg));
    } else if (request.File) {
      return Usage("one command file at most, not also " + Quote(arg));
    } else {
      request.File = std::string(arg);
    }
  }
  return request;
}

std::string StartUsageText() {
  return R"(Usage: cherepakha [OPTION]... [FILE]
Opens the turtle-graphics window. With FILE, the command field (beside
"Выполнить") starts with FILE's bytes as they are; a FILE whose name ends in
.lsys is a system file instead, whose L-system the field starts with (and
whose step and angle, when given, the fields beside "Вперед" and "Вправо").
A FILE that cannot be read, or a system file with a mistake, is reported in
the window, which starts with the fields empty.

  -h, --help     print this help and exit
  --version      print the version and exit
  --             take what follows as FILE, even when it starts with '-'
Qt's own options, such as -platform offscreen, are accepted as well.

In the window (also on the drawing's context menu):
  Ctrl+S         save the picture as PNG or BMP ("Сохранить рисунок…")
  Ctrl+Shift+C   copy the picture to the clipboard ("Копировать рисунок")
  Ctrl+O         open a command file ("Открыть команды…"), or a system file
                 (*.lsys); dropping a file anywhere on the window, a field
                 too, does the same
  Ctrl+Shift+S   save the command string ("Сохранить команды…"), an
                 L-system's expansion too; a *.lsys name saves the system
  Ctrl+L         make an L-system ("L-система…"): axiom, rules, rounds,
                 system files, examples, a step that fits the surface

Exit status: 0; 2 for a usage error.
)";
}

std::string StartVersionText() {
  return std::string("cherepakha ") + CHEREPAKHA_VERSION + "\n" + std::string(kLicenceNotice);
}

std::optional<int> AnswerWithoutWindow(const StartRequest& request) {
  if (request.UsageError) {
    std::fprintf(stderr, "cherepakha: %s; see 'cherepakha --help'\n", request.UsageError->c_str());
    return kExitUsage;
  }
  switch (request.Mode) {
    // The help text brings its own final newline; the version text has none, so printf adds it.
    case StartMode::Help: std::fputs(StartUsageText().c_str(), stdout); return 0;
    case StartMode::Version: std::printf("%s\n", StartVersionText().c_str()); return 0;
    case StartMode::Window: break;
  }
  return std::nullopt;
}

}  // namespace cherepakha
