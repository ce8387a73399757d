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

}  // namespace

std::string SystemFilePattern() {
  return "*" + std::string(kSystemFileEnding);
}

bool IsSystemFileName(std::string_view path) {
  return EndsWithAnyCase(path, kSystemFileEnding);
}

std::string CollectionFilePattern() {
  return "*" + std::string(kCollectionFileEnding);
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
