#pragma once

// The window's saves through the files module's writer (FileSave), with the
// paths Qt gives.

#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "CommandSource.h"
#include "FileMessages.h"
#include "RunControl.h"

namespace cherepakha {

// `path` as the system names it: the bytes Qt encodes a file name into.
std::string LocalPath(const QString& path);

// Writes `bytes` as the file `path` atomically (SaveBytes): a failure (no
// permission, a full disk, a folder given as the name) leaves an existing
// file as it was and no temporary behind. Returns why on failure.
std::optional<FileFailure> SaveAtomically(const QString& path, std::string_view bytes);

// Writes `source`'s text from its start as the file `path` in the same way,
// a piece at a time (SaveSource), reporting to `control` and stopping when
// it is cancelled, with `path` as it was. Returns why on failure; nothing
// when the file was saved or the save cancelled, which the control tells
// apart.
std::optional<FileFailure> SaveAtomically(const QString& path, CommandSource& source,
                                          RunControl& control);

}  // namespace cherepakha
