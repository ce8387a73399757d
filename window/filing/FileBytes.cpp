#include "FileBytes.h"

#include <new>
#include <stdexcept>

#include <QMimeData>
#include <QUrl>

#include "AtomicSave.h"

namespace cherepakha {
namespace {

// Runs `read`; running out of memory in it becomes its failure, as the window
// reports that like any other reason a file could not be opened.
template <typename Result, typename Read>
Result WithinMemory(Read&& read) {
  try {
    return read();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  Result result;
  result.Failure = FileFailure{FileReason::OutOfMemory, 0, {}};
  return result;
}

}  // namespace

FileRead ReadFileBytes(const QString& path) {
  return WithinMemory<FileRead>([&] { return ReadFileAt(LocalPath(path), Dash::FileName); });
}

SystemFileOpened ReadSystemFileAt(const QString& path) {
  return WithinMemory<SystemFileOpened>(
      [&] { return OpenSystemFileAt(LocalPath(path), Dash::FileName); });
}

CollectionOpened ReadCollectionAt(const QString& path) {
  return WithinMemory<CollectionOpened>(
      [&] { return OpenCollectionAt(LocalPath(path), Dash::FileName, Language::Russian); });
}

std::optional<QString> DroppedLocalFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  return urls.front().toLocalFile();
}

}  // namespace cherepakha
