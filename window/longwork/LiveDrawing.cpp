#include "LiveDrawing.h"

#include <algorithm>
#include <new>
#include <utility>

#include <QImage>

#include "RunControl.h"
#include "SurfaceView.h"

namespace cherepakha {

namespace {

// Ten pictures a second: a drawing is seen to grow, and the copies cost the
// run far less than it could measure.
constexpr int kLiveTickMs = 100;

constexpr std::size_t kSurfaceBytes =
    static_cast<std::size_t>(kSurfaceSize) * Surface::BytesPerLine();

// The control the work is given: it passes progress and cancel through to
// the click's own control, whose figures the progress dialog reads, and
// lets the live drawing copy the surface at each progress point.
class LiveControl final : public RunControl {
 public:
  LiveControl(RunControl& whole, LiveDrawing& live) : Whole_(whole), Live_(live) {}

 protected:
  void OnProgress(uint64_t done, uint64_t total) override {
    Live_.AtProgress();
    if (!Whole_.Continue(done, total)) Cancel();
  }

 private:
  RunControl& Whole_;
  LiveDrawing& Live_;
};

}  // namespace

LiveDrawing::LiveDrawing(const Surface& surface, SurfaceView& view, QObject* parent)
    : QObject(parent), Surface_(surface), View_(view) {
  Timer_.setInterval(kLiveTickMs);
  connect(&Timer_, &QTimer::timeout, this, &LiveDrawing::Tick);
}

ControlledWork LiveDrawing::Watch(ControlledWork work) {
  return [this, work = std::move(work)](RunControl& control) {
    LiveControl live(control, *this);
    // A cancel before the work starts must still stop it at its first check.
    if (control.Cancelled()) live.Cancel();
    return work(live);
  };
}

void LiveDrawing::Begin() {
  if (!Enabled_) return;
  try {
    Copy_.resize(kSurfaceBytes);
  } catch (const std::bad_alloc&) {
    return;
  }
  {
    std::lock_guard lock(Mutex_);
    Fresh_ = false;
  }
  Asked_.store(true, std::memory_order_release);
  Timer_.start();
}

void LiveDrawing::End() {
  Timer_.stop();
  Asked_.store(false, std::memory_order_relaxed);
  std::lock_guard lock(Mutex_);
  Fresh_ = false;
}

void LiveDrawing::AtProgress() {
  if (!Asked_.load(std::memory_order_acquire)) return;
  std::lock_guard lock(Mutex_);
  std::copy_n(Surface_.Bits(), kSurfaceBytes, Copy_.data());
  Fresh_ = true;
  Asked_.store(false, std::memory_order_relaxed);
}

void LiveDrawing::Tick() {
  QImage shown;
  {
    std::lock_guard lock(Mutex_);
    if (Fresh_) {
      // Copied out under the lock, so the work may copy anew meanwhile.
      shown = QImage(reinterpret_cast<const uchar*>(Copy_.data()), kSurfaceSize, kSurfaceSize,
                     Surface::BytesPerLine(), QImage::Format_Grayscale8)
                  .copy();
      Fresh_ = false;
    }
  }
  if (!shown.isNull()) {
    View_.ShowFrozen(std::move(shown));
    ++CopiesShown_;
  }
  Asked_.store(true, std::memory_order_release);
}

}  // namespace cherepakha
