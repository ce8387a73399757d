#pragma once

// The widget that shows the drawing surface.

#include <QImage>
#include <QWidget>

#include "Surface.h"

namespace cherepakha {

// Shows the engine's drawing surface. Each paint wraps the surface's pixels in
// a QImage without copying them, so the view always shows the buffer as it is.
// On a high-density display the 400 x 400 surface pixels are enlarged with the
// rest of the window, each one to a block of whole device pixels without
// smoothing.
class SurfaceView : public QWidget {
 public:
  SurfaceView(const Surface& surface, QWidget* parent);

  // The surface's pixels as an image; it shares the engine's buffer and is
  // valid while the surface lives.
  QImage Image() const;

  // A copy of the surface as 32-bit RGB, the form pictures are saved and
  // copied in, so files and other programs get colour images as before.
  QImage RgbCopy() const;

  // While frozen the view paints a copy of the surface taken now, so that
  // work going on in the background never shows half done.
  void Freeze();
  void Thaw();
  // While frozen, shows `copy` instead, a later copy of the surface that the
  // work itself took (LiveDrawing), so that a drawing is seen to grow.
  void ShowFrozen(QImage copy);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Surface& Surface_;
  QImage Frozen_;
};

}  // namespace cherepakha
