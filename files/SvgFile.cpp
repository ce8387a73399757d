/*
 * Passes the drawing's SVG text on to an AtomicFile: Drawing_ calls back into Write, which cannot
 * return an error, so the first failure is kept in Failure_ until Finish returns it.
 */
#include "SvgFile.h"

namespace cherepakha {

bool IsSvgFileName(std::string_view path) {
  if (path.size() < kSvgFileEnding.size()) return false;
  const std::string_view ending = path.substr(path.size() - kSvgFileEnding.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    const char c = ending[i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != kSvgFileEnding[i]) return false;
  }
  return true;
}

SvgFile::SvgFile(AtomicFile& file, int64_t width, int64_t height)
    : File_(file), Drawing_(*this, width, height) {}

std::optional<FileFailure> SvgFile::Finish() {
  // Comes first because ending the drawing can still write text, and so set Failure_.
  Drawing_.Finish();
  if (Failure_) return Failure_;
  return File_.Finish();
}

void SvgFile::Write(std::string_view text) noexcept {
  if (Failure_) return;
  Failure_ = File_.Write(text);
}

}  // namespace cherepakha
