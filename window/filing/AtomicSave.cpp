/*
 * Turns Qt paths into the system's bytes and passes both kinds of save to the files module's
 * writer; a cancelled save comes back as no failure.
 */
#include "AtomicSave.h"

#include <QFile>

#include "FileSave.h"

namespace cherepakha {

std::string LocalPath(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  return std::string(name.constData(), static_cast<std::size_t>(name.size()));
}

std::optional<FileFailure> SaveAtomically(const QString& path, std::string_view bytes) {
  return SaveBytes(LocalPath(path), bytes);
}

std::optional<FileFailure> SaveAtomically(const QString& path, CommandSource& source,
                                          RunControl& control) {
  std::optional<FileFailure> failure = SaveSource(LocalPath(path), source, &control);
  // Cancelling is no error to report, so callers must ask `control` before taking nullopt as
  // saved.
  if (failure && failure->Reason == FileReason::Cancelled) return std::nullopt;
  return failure;
}

}  // namespace cherepakha
