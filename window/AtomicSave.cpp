#include "AtomicSave.h"

#include <memory>

#include <QSaveFile>

namespace cherepakha {
namespace {

// Writes all of `bytes` to `file`; the reason when a write fails.
std::optional<QString> WriteAll(QSaveFile& file, std::string_view bytes) {
  // Every write checked here: when a disk fills up, the first write comes
  // back short without an error, and QSaveFile's buffered flush would take
  // that short write for success and commit half a file. The next write then
  // fails and carries the system's reason.
  while (!bytes.empty()) {
    const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (written <= 0) return file.errorString();
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

}  // namespace

// QSaveFile writes to a temporary file beside `path` and renames it on
// commit; without a commit its destructor removes the temporary file. It
// never falls back to writing `path` in place unless asked to. Unbuffered,
// so that WriteAll sees each short write.
std::optional<QString> SaveAtomically(const QString& path, std::string_view bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
  if (std::optional<QString> reason = WriteAll(file, bytes)) return reason;
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

std::optional<QString> SaveAtomically(const QString& path, CommandSource& source,
                                      RunControl& control) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
  const uint64_t total = source.Restart();
  const auto piece = std::make_unique_for_overwrite<char[]>(kSavePiece);
  uint64_t done = 0;
  if (!control.Continue(done, total)) return std::nullopt;
  while (const std::size_t got = source.Next(std::span<char>(piece.get(), kSavePiece))) {
    if (std::optional<QString> reason = WriteAll(file, std::string_view(piece.get(), got))) {
      return reason;
    }
    done += got;
    if (!control.Continue(done, total)) return std::nullopt;
  }
  if (std::optional<std::string> failure = source.Failure()) {
    return QString::fromStdString(*failure);
  }
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

}  // namespace cherepakha
