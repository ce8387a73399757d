#pragma once

#include <string>

namespace cherepakha {

// The whole content of the file at `path` (UTF-8), of any size. Throws
// std::runtime_error with a message naming the file when it cannot be read,
// and std::bad_alloc when it does not fit in memory.
std::string ReadFileBytes(const std::string& path);

}  // namespace cherepakha
