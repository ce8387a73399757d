#include "FileError.h"

#include <cstring>

#include <QDir>

#include "Form.h"

namespace cherepakha {

QString FileErrorText(FileTask task, const QString& path, const QString& reason) {
  QString what;
  switch (task) {
    case FileTask::OpenCommands:
      what = QStringLiteral("Не удалось прочитать команды из файла");
      break;
    case FileTask::SaveCommands:
      what = QStringLiteral("Не удалось сохранить команды в файл");
      break;
    case FileTask::SavePicture: what = QStringLiteral("Не удалось сохранить рисунок в файл"); break;
  }
  const QString text =
      what + QStringLiteral(" «") + QDir::toNativeSeparators(path) + QStringLiteral("»: ") + reason;
  return QString::fromStdString(ErrorReportText(text.toStdString()));
}

QString SystemReason(int error) {
  // strerror speaks the language of the locale that QApplication has set.
  return QString::fromLocal8Bit(std::strerror(error));
}

QString OutOfMemoryReason() {
  return QStringLiteral("недостаточно памяти");
}

}  // namespace cherepakha
