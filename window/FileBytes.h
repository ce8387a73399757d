#pragma once

// Reading the command and system files the window opens, and finding the
// file a drop carries.

#include <optional>
#include <string>

#include <QString>

#include "SystemFile.h"

class QMimeData;

namespace cherepakha {

// A file's bytes, or why they could not be read.
struct FileBytes {
  std::string Bytes;
  std::optional<QString> Reason;  // "No such file or directory"
};

// Reads the whole file at `path` as bytes, sized first and read in one go. On
// failure Bytes is empty and Reason holds the system's reason, or
// OutOfMemoryReason() when the bytes do not fit in memory.
FileBytes ReadFileBytes(const QString& path);

// A system file read from `path`: the file, or why not, the system's reason
// or the file's first mistake with its line ("Строка 2: нужно
// «символ=замена»").
struct SystemFileAt {
  std::optional<SystemFile> File;
  QString Reason;
};

SystemFileAt ReadSystemFileAt(const QString& path);

// The one local file that a drop carries, or nullopt for anything else
// (several files, a web address, plain text).
std::optional<QString> DroppedLocalFile(const QMimeData* data);

}  // namespace cherepakha
