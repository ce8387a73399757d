/*
 * Loads files into memory for the window and picks the single local file out of a drop.
 * ReadSystemFileAt takes its bytes from ReadFileBytes and parses them, so an unreadable file and a
 * mistake in its content both come back as a Reason without a File.
 */
#include "FileBytes.h"

#include <new>
#include <stdexcept>
#include <utility>

#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "FileError.h"
#include "WholeFile.h"

namespace cherepakha {

FileBytes ReadFileBytes(const QString& path) {
  FileBytes result;
  try {
    const QByteArray name = QFile::encodeName(path);
    const std::string local(name.constData(), static_cast<size_t>(name.size()));
    if (const int error = ReadWholeFileAt(local, result.Bytes); error != 0) {
      result.Reason = SystemReason(error);
    }
  } catch (const std::bad_alloc&) {
    result.Reason = OutOfMemoryReason();
  } catch (const std::length_error&) {
    // A string asked to exceed its maximum size throws this instead of bad_alloc; both are
    // reported as lack of memory.
    result.Reason = OutOfMemoryReason();
  }
  // Half a file is no command string: nothing is kept on failure.
  if (result.Reason) std::string().swap(result.Bytes);
  return result;
}

SystemFileAt ReadSystemFileAt(const QString& path) {
  FileBytes bytes = ReadFileBytes(path);
  if (bytes.Reason) return {std::nullopt, std::move(*bytes.Reason)};
  SystemFileRead read = ReadSystemFile(bytes.Bytes);
  if (read.Error) return {std::nullopt, QString::fromStdString(*read.Error)};
  return {std::move(read.File), QString()};
}

std::optional<QString> DroppedLocalFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data->urls();
  // Several files are turned down together, not cut to the first.
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  return urls.front().toLocalFile();
}

}  // namespace cherepakha
