/*
 * Checks how the program's arguments are judged, first by calling ParseStartArguments on a table
 * and then by running the built program as a child process. The child runs compare the exit status
 * and both output streams: 0 for an answered help or version request, 1 when there is no display,
 * 2 for a usage error.
 */
#include "CommandLine.h"
#include "LicenceNotice.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>

namespace cherepakha {
namespace {

struct ArgumentsCase {
  std::vector<std::string_view> Args;
  StartMode Mode;
  const char* File;        // null when no FILE is taken
  const char* UsageError;  // null when the arguments are usable
};

// Goes into the trace of a failing row. The quotes keep an argument such as "-x\n" apart from its
// neighbours.
void PrintTo(const ArgumentsCase& c, std::ostream* os) {
  *os << "cherepakha";
  for (const std::string_view arg : c.Args) *os << " '" << arg << "'";
}

// Arguments are judged from left to right. In {"a.txt", "--help", "--bogus"} the help request is
// met before the unknown option, so no error is reported. After "--" a leading dash means nothing,
// so "-x" is taken as the file and "y" is one too many.
TEST(CommandLine, ParsesHelpVersionAndOneFile) {
  // clang-format off
  const ArgumentsCase cases[] = {
      {{},                             StartMode::Window,  nullptr,    nullptr},
      {{"dragon.txt"},                 StartMode::Window,  "dragon.txt", nullptr},
      {{"-"},                          StartMode::Window,  "-",        nullptr},  // a name like any
      {{"--", "--help"},               StartMode::Window,  "--help",   nullptr},
      {{"--", "-x", "y"},              StartMode::Window,  nullptr,    "one command file at most, not also 'y'"},
      {{"a", "b"},                     StartMode::Window,  nullptr,    "one command file at most, not also 'b'"},
      {{"--bogus"},                    StartMode::Window,  nullptr,    "unknown option '--bogus'"},
      {{"-x\n"},                       StartMode::Window,  nullptr,    "unknown option '-x\\x0a'"},
      {{"--help=1"},                   StartMode::Window,  nullptr,    "unknown option '--help=1'"},
      {{"-h"},                         StartMode::Help,    nullptr,    nullptr},
      {{"a.txt", "--help", "--bogus"}, StartMode::Help,    nullptr,    nullptr},  // the first answer ends it
      {{"--version", "-h"},            StartMode::Version, nullptr,    nullptr},
  };
  // clang-format on
  for (const ArgumentsCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    const StartRequest request = ParseStartArguments(c.Args);
    EXPECT_EQ(request.Mode, c.Mode);
    // Replacing an absent value with "(none)" lets one comparison cover both a missing and an
    // unexpected message.
    EXPECT_EQ(request.UsageError.value_or("(none)"), c.UsageError ? c.UsageError : "(none)");
    // With a usage error, File is left unchecked, so the null in those rows promises nothing about
    // it.
    if (!c.UsageError) {
      EXPECT_EQ(request.File.value_or("(none)"), c.File ? c.File : "(none)");
    }
  }
}

// The status stays -1 unless the program ended normally, so a crash or a timeout cannot pass for
// an expected status.
struct RunResult {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Runs the built program with `args` and no display at all.
RunResult RunWindowBinary(const QStringList& args) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Taken out of the child's copy of the environment only. Any of them left in could let the child
  // find a display or a platform plugin on the machine running the tests.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(QString::fromLatin1(name));
  }
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(WINDOW_BINARY), args);
  RunResult result;
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
    return result;
  }
  result.Status = process.exitCode();
  result.Out = process.readAllStandardOutput().toStdString();
  result.Err = process.readAllStandardError().toStdString();
  return result;
}

TEST(CommandLine, HelpAndVersionAnswerWithoutADisplay) {
  const RunResult version = RunWindowBinary({QStringLiteral("--version")});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out,
            std::string("cherepakha ") + PROJECT_VERSION + "\n" + std::string(kLicenceNotice) + "\n");
  EXPECT_EQ(version.Err, "");

  // The file stands before the option, yet help is still answered and no window is needed.
  const RunResult help = RunWindowBinary({QStringLiteral("dragon.txt"), QStringLiteral("--help")});
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Out, StartUsageText());
  EXPECT_EQ(help.Err, "");

  // Anything else needs the window, so without a display it is that which is
  // reported.
  const RunResult file = RunWindowBinary({QStringLiteral("dragon.txt")});
  EXPECT_EQ(file.Status, 1);
  EXPECT_NE(file.Err.find("no display"), std::string::npos) << file.Err;
}

TEST(CommandLine, UsageErrorsEndBeforeTheWindowOpens) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // With a platform that needs no display, a missing display cannot be what ends the program, so
  // status 2 must come from the arguments.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess process;
  process.setProcessEnvironment(environment);
  // Qt's own option is taken out before the arguments are judged.
  process.start(QStringLiteral(WINDOW_BINARY),
                {QStringLiteral("-reverse"), QStringLiteral("a"), QStringLiteral("b")});
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 2);
  // Searched for rather than compared whole, so other lines on standard error do not matter.
  EXPECT_NE(process.readAllStandardError().toStdString().find(
                "cherepakha: one command file at most, not also 'b'; see 'cherepakha --help'\n"),
            std::string::npos);
  EXPECT_EQ(process.readAllStandardOutput().toStdString(), "");
}

}  // namespace
}  // namespace cherepakha
