/*
 * Saves in three steps on an AtomicFile: open it, write and finish it, then place it. SaveThrough
 * keeps that order for the Save functions, while WriteSource and WriteSystem do only the middle
 * step on a file the caller has opened and will place. An empty optional means success throughout,
 * and the first failure ends the save before Place is reached.
 */
#include "FileSave.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace cherepakha {
namespace {

// Opens `path`, lets `write` fill and finish it, and puts it in place.
template <typename Write>
std::optional<FileFailure> SaveThrough(const std::string& path, Write&& write) {
  // `write` must leave the file finished when it succeeds, as Place follows directly.
  AtomicFile file(path);
  if (std::optional<FileFailure> failure = file.Open()) return failure;
  if (std::optional<FileFailure> failure = write(file)) return failure;
  return file.Place();
}

// The bytes of `system`'s file, or why it has none; worked out before any
// file is touched.
std::optional<FileFailure> SystemBytes(const std::optional<SystemFile>& system,
                                       std::string& bytes) {
  if (!system) return FileFailure{FileReason::NoSystem, 0, {}};
  SystemFileWrite written = WriteSystemFile(*system);
  if (written.Error) return DetailFailure(std::move(*written.Error));
  bytes = std::move(written.Bytes);
  return std::nullopt;
}

}  // namespace

std::optional<FileFailure> WriteSource(CommandSource& source, AtomicFile& file,
                                       RunControl* control) {
  const uint64_t total = source.Restart();
  const auto goOn = [&](uint64_t done) {
    return control == nullptr || control->Continue(done, total);
  };
  // Asked before the first write, so a cancel that has already come stops the save with nothing
  // written.
  if (!goOn(0)) return file.Fail({FileReason::Cancelled, 0, {}});
  if (const std::optional<std::string_view> text = source.Held()) {
    if (std::optional<FileFailure> failure = file.Write(*text)) return failure;
    if (!goOn(text->size())) return file.Fail({FileReason::Cancelled, 0, {}});
    return file.Finish();
  }
  // The piece is left uninitialised, since only the `got` bytes that Next reports are passed on.
  const auto piece = std::make_unique_for_overwrite<char[]>(kSavePiece);
  uint64_t done = 0;
  // Next gives 0 at the end of the text and also when it cannot go on. If it fills each piece, a
  // text of 70,000 bytes comes as 65,536 and 4,464, and `done` is reported as 65,536 and then
  // 70,000.
  while (const std::size_t got = source.Next(std::span<char>(piece.get(), kSavePiece))) {
    if (std::optional<FileFailure> failure = file.Write(std::string_view(piece.get(), got))) {
      return failure;
    }
    done += got;
    if (!goOn(done)) return file.Fail({FileReason::Cancelled, 0, {}});
  }
  // Must come before Finish: the loop ends the same way after a failed read, and a text cut short
  // would otherwise be finished as if whole.
  if (std::optional<std::string> failure = source.Failure()) {
    return file.Fail({FileReason::Source, 0, std::move(*failure)});
  }
  return file.Finish();
}

std::optional<FileFailure> WriteSystem(const std::optional<SystemFile>& system, AtomicFile& file) {
  std::string bytes;
  if (std::optional<FileFailure> failure = SystemBytes(system, bytes)) {
    // The file is open by now, so a refusal has to give it up; SaveSystem gets the bytes first and
    // has no file to give up.
    return file.Fail(std::move(*failure));
  }
  if (std::optional<FileFailure> failure = file.Write(bytes)) return failure;
  return file.Finish();
}

std::optional<FileFailure> SaveBytes(const std::string& path, std::string_view bytes) {
  // The lambda holds only a view of the bytes, which is enough because it runs before SaveBytes
  // returns.
  return SaveThrough(path, [bytes](AtomicFile& file) -> std::optional<FileFailure> {
    if (std::optional<FileFailure> failure = file.Write(bytes)) return failure;
    return file.Finish();
  });
}

std::optional<FileFailure> SaveSource(const std::string& path, CommandSource& source,
                                      RunControl* control) {
  return SaveThrough(path, [&](AtomicFile& file) { return WriteSource(source, file, control); });
}

std::optional<FileFailure> SaveSystem(const std::string& path,
                                      const std::optional<SystemFile>& system) {
  std::string bytes;
  if (std::optional<FileFailure> failure = SystemBytes(system, bytes)) return failure;
  return SaveBytes(path, bytes);
}

}  // namespace cherepakha
