#include "FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace cherepakha {

std::string ReadFileBytes(const std::string& path) {
  const auto fail = [&path] {
    throw std::runtime_error("Не могу прочитать файл " + path + ": " + std::strerror(errno));
  };
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) fail();
  std::string bytes;
  // Read in blocks rather than sized up front: a pipe or a growing file has
  // no trustworthy size.
  constexpr size_t kBlock = size_t{1} << 20;
  for (;;) {
    const size_t had = bytes.size();
    bytes.resize(had + kBlock);
    const size_t got = std::fread(bytes.data() + had, 1, kBlock, file.get());
    bytes.resize(had + got);
    if (got < kBlock) break;
  }
  if (std::ferror(file.get())) fail();
  return bytes;
}

}  // namespace cherepakha
