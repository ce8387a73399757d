#pragma once

// Reading the command files, system files and collections the window opens,
// through the files module's readers, and finding the file a drop carries.

#include <optional>

#include <QString>

#include "FileRead.h"

class QMimeData;

namespace cherepakha {

// Reads the whole file at `path` as bytes (ReadFileAt; "-" is a file's name
// here). On failure Bytes is empty and Failure says why: the system's errno,
// or FileReason::OutOfMemory when the bytes do not fit in memory.
FileRead ReadFileBytes(const QString& path);

// A system file read from `path` (OpenSystemFileAt): the file, or why not,
// the system's reason, running out of memory, or the file's first mistake
// with its line ("Строка 2: нужно «символ=замена»").
SystemFileOpened ReadSystemFileAt(const QString& path);

// A collection read from `path` (OpenCollectionAt, in Russian): its entries,
// or why not, as ReadSystemFileAt says it ("Строка 3: правило без «=» …").
CollectionOpened ReadCollectionAt(const QString& path);

// The one local file that a drop carries, or nullopt for anything else
// (several files, a web address, plain text).
std::optional<QString> DroppedLocalFile(const QMimeData* data);

}  // namespace cherepakha
