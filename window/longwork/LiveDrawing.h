#pragma once

// The drawing shown as it grows while a click's work draws it on a thread of
// its own: the work copies the surface when the window asks, at its progress
// points, and the window shows the copy, so the window never reads a byte
// that the work may be writing.

#include <atomic>
#include <mutex>
#include <vector>

#include <QObject>
#include <QTimer>

#include "BackgroundClick.h"
#include "Surface.h"

namespace cherepakha {

class SurfaceView;

// About ten times a second the window asks for a copy; the work, at its next
// progress point (every RunControl::kCheckInterval commands), copies the
// 160 000 bytes into a buffer of ours under a lock, and the window's next
// tick shows that copy on the frozen view. A progress point where nothing
// was asked costs one atomic load, so the run pays for the copies alone.
// The surface itself is never changed, so the final picture is the same.
class LiveDrawing : public QObject {
 public:
  // Shows copies of `surface` on `view`; both outlive this.
  LiveDrawing(const Surface& surface, SurfaceView& view, QObject* parent = nullptr);

  // `work`, with a control that forwards its progress and cancel to the one
  // it is given and copies the surface when asked. Run it only between
  // Begin and End.
  ControlledWork Watch(ControlledWork work);

  // Starts asking for copies; the view must be frozen (SurfaceView::Freeze).
  // Without memory for the copy the drawing is simply not shown live.
  void Begin();
  // Stops asking, once the work has ended; the view is thawed by its owner.
  void End();

  // Called by the work at a progress point, on its thread: copies the
  // surface when a copy was asked for.
  void AtProgress();

  // Off, the view stays frozen as it was before the work, as the window
  // did before it drew live; for measuring what the live drawing costs.
  void SetEnabled(bool enabled) { Enabled_ = enabled; }
  // The copies shown since the window was made.
  int CopiesShown() const { return CopiesShown_; }

 private:
  // The window's tick: shows the copy that came since the last, asks anew.
  void Tick();

  const Surface& Surface_;
  SurfaceView& View_;
  QTimer Timer_;
  bool Enabled_ = true;
  int CopiesShown_ = 0;
  // Set by the window, cleared by the work once it has copied.
  std::atomic<bool> Asked_{false};
  // Guards the copy and whether it is new.
  std::mutex Mutex_;
  std::vector<Pixel> Copy_;
  bool Fresh_ = false;
};

}  // namespace cherepakha
