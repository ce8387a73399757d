#include "AtomicSave.h"

#include <QSaveFile>

namespace cherepakha {

std::optional<QString> SaveAtomically(const QString& path, std::string_view bytes) {
  // QSaveFile writes to a temporary file beside `path` and renames it on
  // commit; without a commit its destructor removes the temporary file. It
  // never falls back to writing `path` in place unless asked to.
  QSaveFile file(path);
  // Unbuffered, and every write checked here: when a disk fills up, the
  // first write comes back short without an error, and QSaveFile's buffered
  // flush would take that short write for success and commit half a file.
  // The next write then fails and carries the system's reason.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
  while (!bytes.empty()) {
    const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (written <= 0) return file.errorString();
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

}  // namespace cherepakha
