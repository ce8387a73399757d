#include "FileNames.h"

namespace cherepakha {
namespace {

// Whether `path` ends in `ending` (lower-case ASCII) in any case.
bool EndsWithAnyCase(std::string_view path, std::string_view ending) {
  if (path.size() < ending.size()) return false;
  const std::string_view tail = path.substr(path.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

// "*" and the ending, appended rather than concatenated: GCC 12 at -O3
// warns of an overlapping copy in `"*" + std::string(...)` that cannot
// happen (-Wrestrict), which a warnings-as-errors build stops on.
std::string Pattern(std::string_view ending) {
  std::string pattern = "*";
  pattern += ending;
  return pattern;
}

}  // namespace

std::string SystemFilePattern() {
  return Pattern(kSystemFileEnding);
}

bool IsSystemFileName(std::string_view path) {
  return EndsWithAnyCase(path, kSystemFileEnding);
}

std::string CollectionFilePattern() {
  return Pattern(kCollectionFileEnding);
}

bool IsCollectionFileName(std::string_view path) {
  return EndsWithAnyCase(path, kCollectionFileEnding);
}

std::string_view PictureEnding(PictureType type) {
  switch (type) {
    case PictureType::Bmp: return ".bmp";
    case PictureType::Png: break;
  }
  return ".png";
}

PictureType PictureTypeOf(std::string_view path) {
  return EndsWithAnyCase(path, PictureEnding(PictureType::Bmp)) ? PictureType::Bmp
                                                                : PictureType::Png;
}

}  // namespace cherepakha
