#pragma once

// The picture file the renderer writes, opened before the work so that an
// unwritable path fails at once.

#include <optional>
#include <string>
#include <utility>

#include "BitSurface.h"
#include "OutputFile.h"
#include "RunControl.h"
#include "Surface.h"

namespace cherepakha {

// An image file that is opened before the drawing is made and written after,
// so that a path that cannot be written is found before any work is done.
// The picture replaces what was at the path only once it is complete (see
// AtomicFile); a file opened but never written leaves the path untouched.
class PngFile {
 public:
  explicit PngFile(std::string path) : File_(std::move(path), FileTask::SavePicture) {}

  // Checks the path and prepares the file. On failure returns the reason
  // ("cannot write 'x.png': Permission denied").
  std::optional<std::string> Open() { return File_.Open(); }

  // Writes `surface` as a 400 x 400 PNG of 8-bit RGB and puts it in place.
  // On failure (a full disk shows up here) leaves the path as it was and
  // returns the reason.
  std::optional<std::string> Write(const Surface& surface);

  // Write without putting the picture in place; then Place, or nothing, and
  // the path stays as it was (see AtomicFile).
  std::optional<std::string> Finish(const Surface& surface);
  std::optional<std::string> Place() { return File_.Place(); }

  // Finish for a surface of any size: a PNG of one-bit greyscale, black 0
  // and white 1, encoded a row at a time from the surface's own bits, so
  // that a poster costs no second copy of itself. With a control, reports
  // the pixels written of all before each row and at the end (it is never
  // asked to stop).
  std::optional<std::string> Finish(const BitSurface& surface, RunControl* control = nullptr);

  // "cannot write 'x.png'", to name the file in a message of its own.
  std::string TaskText() const { return File_.TaskText(); }

 private:
  OutputFile File_;
};

// Opens, writes and closes in one call; returns the reason on failure.
std::optional<std::string> WritePng(const std::string& path, const Surface& surface);

}  // namespace cherepakha
