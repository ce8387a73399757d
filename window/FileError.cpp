#include "FileError.h"

#include <cerrno>
#include <cstring>

#include <QCoreApplication>
#include <QDir>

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
    case FileTask::OpenSystem:
      what = QStringLiteral("Не удалось прочитать систему из файла");
      break;
    case FileTask::SaveSystem: what = QStringLiteral("Не удалось сохранить систему в файл"); break;
  }
  return what + QStringLiteral(" «") + QDir::toNativeSeparators(path) + QStringLiteral("»: ") +
         reason;
}

QString SystemReason(int error) {
  // The commonest causes read as Qt's own file errors do (QSaveFile's among
  // them), translated along with Qt's dialogs.
  switch (error) {
    case EACCES: return QCoreApplication::translate("QIODevice", "Permission denied");
    case ENOENT: return QCoreApplication::translate("QIODevice", "No such file or directory");
    case ENOSPC: return QCoreApplication::translate("QIODevice", "No space left on device");
    case EMFILE: return QCoreApplication::translate("QIODevice", "Too many open files");
    default: break;
  }
  // strerror speaks the language of the locale that QApplication has set.
  return QString::fromLocal8Bit(std::strerror(error));
}

QString OutOfMemoryReason() {
  return QStringLiteral("недостаточно памяти");
}

}  // namespace cherepakha
