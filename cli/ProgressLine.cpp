/*
 * Draws a one-line progress display straight to a file descriptor and redraws it in place. Start
 * sets the clock, OnProgress redraws once the next update time has passed, and Finish erases what
 * was drawn. The first redraw marks the line as shown and tells the signal handler of the
 * terminal.
 */
#include "ProgressLine.h"

#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <string_view>

#include "Interrupts.h"

namespace cherepakha {
namespace {

constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr auto kUpdateInterval = std::chrono::milliseconds(250);

// Back to the start of the line, then erase to its end.
constexpr std::string_view kEraseLine = "\r\x1b[K";

// Writes all of `text`; a terminal that refuses it only loses the progress.
void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// "0:59", "1:00:00".
std::string Duration(double seconds) {
  // Rounds to whole seconds first, so 59.6 becomes 60 and prints as 1:00, not 0:60.
  const auto whole = static_cast<uint64_t>(seconds + 0.5);
  char text[40];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%" PRIu64 ":%02" PRIu64 ":%02" PRIu64, whole / 3600,
                  whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%" PRIu64 ":%02" PRIu64, whole / 60, whole % 60);
  }
  return text;
}

}  // namespace

std::string ProgressText(uint64_t done, uint64_t total, double seconds) {
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  char text[160];
  if (total == UINT64_MAX) {
    std::snprintf(text, sizeof text, "%" PRIu64 " of at least %" PRIu64 "  %.1f million/s", done,
                  total, rate / 1e6);
    return text;
  }
  const double share = total == 0 ? 100 : 100.0 * static_cast<double>(done) / total;
  std::snprintf(text, sizeof text, "%.1f%%  %" PRIu64 " of %" PRIu64 "  %.1f million/s", share,
                done, total, rate / 1e6);
  std::string line = text;
  // At 25 of 100 after 5 seconds the rate is 5, and 75 / 5 gives 0:15 left. The subtraction is
  // unsigned, so `done` must not exceed `total`.
  if (rate > 0) line += "  " + Duration(static_cast<double>(total - done) / rate) + " left";
  return line;
}

void ProgressLine::Start() {
  Started_ = Clock::now();
  NextUpdate_ = Started_ + kQuietTime;
}

void ProgressLine::Finish() {
  if (!Shown_) return;
  // Otherwise a later signal would erase whatever has since been printed on that line.
  ClearLineOnInterrupt(-1);
  WriteAll(Fd_, kEraseLine);
  Shown_ = false;
}

void ProgressLine::OnProgress(uint64_t done, uint64_t total) {
  const Clock::time_point now = Clock::now();
  if (now < NextUpdate_) return;
  // Counted from now, so a late report causes no burst.
  NextUpdate_ = now + kUpdateInterval;
  const std::chrono::duration<double> elapsed = now - Started_;
  // Appended in place: GCC 12 at -O3 mistakes the concatenation of
  // temporaries for an overlapping copy.
  std::string line(kEraseLine.substr(0, 1));
  line += ProgressText(done, total, elapsed.count());
  // Erasing after the text removes the tail of a longer earlier line without blanking it first.
  line += "\x1b[K";
  WriteAll(Fd_, line);
  if (!Shown_) ClearLineOnInterrupt(Fd_);
  Shown_ = true;
}

}  // namespace cherepakha
