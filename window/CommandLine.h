#pragma once

// The window's command line: help, version and the start file.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cherepakha {

enum class StartMode { Window, Help, Version };

// What the command line of `cherepakha` asks for.
struct StartRequest {
  StartMode Mode = StartMode::Window;
  // The command file whose bytes start in the command field, as given.
  std::optional<std::string> File;
  // Why the arguments are unusable, as one line ("unknown option '-x'").
  std::optional<std::string> UsageError;
};

// Parses the arguments after the program name: -h/--help, --version and at
// most one FILE; "--" makes every argument after it a FILE, even one that
// starts with '-'. The first -h/--help or --version ends the parsing. Qt's own
// options must have been taken out already (QApplication does).
StartRequest ParseStartArguments(std::span<const std::string_view> args);

// The --help text, ending in a newline.
std::string StartUsageText();

// The --version text: the line "cherepakha 0.1.0", then the copyright and
// licence lines, without a final newline.
std::string StartVersionText();

// Answers a request that needs no window on the terminal: prints the help or
// the version on standard output (status 0), or the usage error on standard
// error (status 2). Returns nothing for a request to open the window.
std::optional<int> AnswerWithoutWindow(const StartRequest& request);

}  // namespace cherepakha
