#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "Surface.h"

namespace cherepakha {

// An image file that is opened before the drawing is made and written after,
// so that a path that cannot be written is found before any work is done.
// A file that is opened but never written is removed again.
class PngFile {
 public:
  explicit PngFile(std::string path) : Path_(std::move(path)) {}
  ~PngFile();
  PngFile(const PngFile&) = delete;
  PngFile& operator=(const PngFile&) = delete;

  // Creates the file, or empties an existing one. On failure returns the
  // reason ("cannot write 'x.png': Permission denied").
  std::optional<std::string> Open();

  // Writes `surface` as a 400 x 400 PNG of 8-bit RGB and closes the file.
  // On failure (a full disk shows up here) removes the file and returns the
  // reason.
  std::optional<std::string> Write(const Surface& surface);

 private:
  std::optional<std::string> Fail(const std::string& reason);

  std::string Path_;
  std::FILE* File_ = nullptr;
  bool RemoveOnFailure_ = false;
};

// Opens, writes and closes in one call; returns the reason on failure.
std::optional<std::string> WritePng(const std::string& path, const Surface& surface);

}  // namespace cherepakha
