#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QStringList>

#include "Display.h"
#include "Unit1.h"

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

}  // namespace

int main(int argc, char* argv[]) {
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

  QApplication::setApplicationName(QStringLiteral("cherepakha"));
  QGuiApplication::setDesktopFileName(QStringLiteral("cherepakha"));

  cherepakha::TForm1 form1;
  form1.show();
  return QApplication::exec();
}
