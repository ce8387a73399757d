#pragma once

// Saving a file so that a failure or a cancel leaves what was there.

#include <optional>
#include <string_view>

#include <QString>

#include "CommandSource.h"
#include "RunControl.h"

namespace cherepakha {

// Writes `bytes` as the file `path` through a temporary file in the same
// folder, which replaces `path` by a rename only once every byte is written.
// So a failure (no permission, a full disk, a folder given as the name)
// leaves an existing file as it was and no half-written file behind. Returns
// the reason on failure, the system's where it gave one.
std::optional<QString> SaveAtomically(const QString& path, std::string_view bytes);

// Writes `source`'s text from its start as the file `path` in the same way,
// a piece at a time, so that a text of billions of bytes is never held.
// Reports the bytes written to `control`, and stops when it is cancelled,
// leaving `path` as it was. Returns the reason on failure; nothing when the
// file was saved or the save cancelled, which the control tells apart.
std::optional<QString> SaveAtomically(const QString& path, CommandSource& source,
                                      RunControl& control);

}  // namespace cherepakha
