#pragma once

#include <optional>
#include <string_view>

#include <QString>

namespace cherepakha {

// Writes `bytes` as the file `path` through a temporary file in the same
// folder, which replaces `path` by a rename only once every byte is written.
// So a failure (no permission, a full disk, a folder given as the name)
// leaves an existing file as it was and no half-written file behind. Returns
// the reason on failure, the system's where it gave one.
std::optional<QString> SaveAtomically(const QString& path, std::string_view bytes);

}  // namespace cherepakha
