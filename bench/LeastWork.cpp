// The baseline interpreter as a program: reads a command file, runs it on a
// surface with sine and cosine remembered per heading, writes no image, and
// prints the five status panels as a refresh after the last command would
// leave them. render-end-to-end.sh times cherepakha-render beside it and
// compares the panels the two print.
//
//   LeastWork STEP ANGLE FILE
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "Baseline.h"
#include "StatusLine.h"

namespace {

// The whole file in one buffer of its size, read without clearing it first;
// the file must be a regular one. Returns false when it cannot be read.
bool ReadWhole(const char* path, std::unique_ptr<char[]>& bytes, std::size_t& size) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  size = ok ? static_cast<std::size_t>(info.st_size) : 0;
  bytes.reset(new char[size + 1]);
  for (std::size_t filled = 0; ok && filled < size;) {
    const ssize_t got = read(fd, bytes.get() + filled, size - filled);
    ok = got > 0;
    if (ok) filled += static_cast<std::size_t>(got);
  }
  close(fd);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cherepakha;
  if (argc != 4) {
    std::fprintf(stderr, "usage: LeastWork STEP ANGLE FILE\n");
    return 2;
  }
  const double step = std::strtod(argv[1], nullptr);
  const double angle = std::strtod(argv[2], nullptr);
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  if (!ReadWhole(argv[3], bytes, size)) {
    std::fprintf(stderr, "LeastWork: cannot read %s\n", argv[3]);
    return 1;
  }

  const auto pixels = std::make_unique<BaselinePixel[]>(kSurfacePixels);
  ResetPixels(pixels.get());
  const BaselineResult result =
      RunBaseline(std::string_view(bytes.get(), size), step, angle, pixels.get());
  if (result.Stop != nullptr) {
    std::fprintf(stderr, "LeastWork: stopped by %s\n", result.Stop);
    return 1;
  }

  StatusLine shown;
  shown.Refresh(TTurtleState{result.X, result.Y, result.D, true});
  for (const std::string& panel : shown.Panels()) std::printf("%s\n", panel.c_str());
  return 0;
}
