#pragma once

// Small helpers the window's file tests share: paths as Qt takes them, and
// what a file holds.

#include <fstream>
#include <iterator>
#include <string>

#include <QString>

namespace cherepakha {

// UTF-8 bytes as a QString.
inline QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// A file's bytes, or "(missing)".
inline std::string FileContent(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "(missing)";
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace cherepakha
