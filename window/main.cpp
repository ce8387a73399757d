#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QTranslator>

#include "CommandLine.h"
#include "Display.h"
#include "FileActions.h"
#include "MainWindow.h"
#include "ProgramIcon.h"
#include "Unit1.h"
#include "UserSettings.h"

namespace {

const char* const kDisplay = std::getenv("DISPLAY");
const char* const kWaylandDisplay = std::getenv("WAYLAND_DISPLAY");
const char* const kPlatform = std::getenv("QT_QPA_PLATFORM");

// Qt's messages while the application connects to the display, held back
// until it is known whether it could.
QStringList HeldMessages;

// A display that is named but cannot be opened ends Qt with a fatal message
// and a crash; one line of ours replaces that and the warnings before it.
void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(
        stderr, "%s\n",
        cherepakha::UnreachableDisplayMessage(kDisplay, kWaylandDisplay, kPlatform).c_str());
    std::_Exit(EXIT_FAILURE);
  }
  HeldMessages.append(qFormatLogMessage(type, context, message));
}

// The arguments after the program name.
cherepakha::StartRequest ParseArguments(int argc, char* argv[]) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return cherepakha::ParseStartArguments(args);
}

}  // namespace

int main(int argc, char* argv[]) {
  // --help and --version answer without a display. Qt's own options are
  // still among the arguments here, so other answers wait until they are out.
  const cherepakha::StartRequest early = ParseArguments(argc, argv);
  if (early.Mode != cherepakha::StartMode::Window) return *cherepakha::AnswerWithoutWindow(early);

  // Without a display Qt would end with a crash report; say plainly what is
  // missing instead.
  if (const auto message =
          cherepakha::MissingDisplayMessage(kDisplay, kWaylandDisplay, kPlatform)) {
    std::fprintf(stderr, "%s\n", message->c_str());
    return EXIT_FAILURE;
  }

  qInstallMessageHandler(HoldStartMessage);
  QApplication application(argc, argv);
  qInstallMessageHandler(nullptr);
  for (const QString& message : HeldMessages) std::fprintf(stderr, "%s\n", qPrintable(message));

  // QApplication has taken its own options out of argv.
  const cherepakha::StartRequest request = ParseArguments(argc, argv);
  if (const std::optional<int> status = cherepakha::AnswerWithoutWindow(request)) return *status;

  QApplication::setApplicationName(QStringLiteral("cherepakha"));
  QApplication::setOrganizationName(QStringLiteral("cherepakha"));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(cherepakha::kDesktopEntry));
  QApplication::setWindowIcon(cherepakha::ProgramIcon());
  // The window speaks Russian, and so do Qt's dialogs and their buttons.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }

  // The files opened last are kept between sessions (in
  // the user's settings); the tests make windows of their own and keep none.
  QSettings settings = cherepakha::UserSettings();
  const QString recentKey = QStringLiteral("recent-files");
  cherepakha::MainWindow window;
  window.SetRecentFiles(settings.value(recentKey).toStringList());
  window.show();
  if (request.File) {
    window.Form1->Files()->OpenAfterStart(QFile::decodeName(request.File->c_str()));
  }
  const int status = QApplication::exec();
  settings.setValue(recentKey, window.RecentFiles());
  return status;
}
