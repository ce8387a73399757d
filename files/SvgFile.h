#pragma once

// An SVG picture written to a file as the turtle draws it, through the
// atomic writer: a failed or abandoned picture leaves the path as it was.

#include <cstdint>
#include <optional>
#include <string_view>

#include "AtomicFile.h"
#include "DrawingSink.h"
#include "FileMessages.h"
#include "SvgDrawing.h"

namespace cherepakha {

// The ending of an SVG picture's name: "dragon.svg".
inline constexpr std::string_view kSvgFileEnding = ".svg";

// Whether `path` asks for an SVG picture: its name ends in ".svg" in any
// case ("A.SVG" too).
bool IsSvgFileName(std::string_view path);

// The turtle's moves written as SVG (SvgDrawing) into an AtomicFile that is
// open, streamed through the file's buffer: the memory is the same however
// long the drawing. Attach Sink() to the turtle, then Finish, then place the
// file with the writer's Place. A write that fails (a full disk, a size
// limit) removes the temporary at once; the moves after it are ignored and
// Finish reports the failure.
class SvgFile final : private SvgOutput {
 public:
  SvgFile(AtomicFile& file, int64_t width, int64_t height);

  DrawingSink& Sink() { return Drawing_; }
  const SvgDrawing& Drawing() const { return Drawing_; }

  // Ends the picture and finishes the file (AtomicFile::Finish), which is
  // complete but not in place. Returns the first failure.
  std::optional<FileFailure> Finish();

 private:
  void Write(std::string_view text) noexcept override;

  AtomicFile& File_;
  std::optional<FileFailure> Failure_;
  SvgDrawing Drawing_;
};

}  // namespace cherepakha
