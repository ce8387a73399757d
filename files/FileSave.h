#pragma once

// Saving what the programs save through the one writer (AtomicFile): bytes
// held in memory, a command text read a piece at a time from any source,
// and a system file.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "AtomicFile.h"
#include "CommandSource.h"
#include "FileMessages.h"
#include "RunControl.h"
#include "SystemFile.h"

namespace cherepakha {

// The bytes of a source's text that a save writes at a time: few writes, and
// memory that does not grow with the text.
inline constexpr std::size_t kSavePiece = std::size_t{1} << 16;

// Writes `source`'s text from its start to the opened `file` and finishes
// it, ready to be placed: in one write when the source holds its text, or
// else a piece at a time, so that a text of billions of bytes is never held.
// Reports the bytes written to `control`, when there is one, and stops when
// it is cancelled. On failure, the source's (FileReason::Source) when it
// could not be read to its end, or a cancel (FileReason::Cancelled), gives
// `file` up and returns why.
std::optional<FileFailure> WriteSource(CommandSource& source, AtomicFile& file,
                                       RunControl* control = nullptr);

// Writes `system` as a system file (WriteSystemFile) to the opened `file`
// and finishes it. Refuses, giving `file` up, when there is no system
// (FileReason::NoSystem: the command field holds text) or the system file
// cannot hold it (a Detail: "Шаг: значение с переводом строки не записать в
// файл системы").
std::optional<FileFailure> WriteSystem(const std::optional<SystemFile>& system, AtomicFile& file);

// Opens `path`, writes, and puts the file in place, each as above: the one
// path of every save that needs no preparation in advance.
std::optional<FileFailure> SaveBytes(const std::string& path, std::string_view bytes);
std::optional<FileFailure> SaveSource(const std::string& path, CommandSource& source,
                                      RunControl* control = nullptr);
std::optional<FileFailure> SaveSystem(const std::string& path,
                                      const std::optional<SystemFile>& system);

}  // namespace cherepakha
