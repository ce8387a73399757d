#include "SurfaceView.h"

#include <utility>

#include <QPaintEvent>
#include <QPainter>

namespace cherepakha {

SurfaceView::SurfaceView(const Surface& surface, QWidget* parent)
    : QWidget(parent), Surface_(surface) {
  // Every paint covers the whole dirty rectangle with the image.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage SurfaceView::Image() const {
  // The const-data constructor shares the buffer and never writes to it.
  return QImage(reinterpret_cast<const uchar*>(Surface_.Bits()), kSurfaceSize, kSurfaceSize,
                Surface::BytesPerLine(), QImage::Format_Grayscale8);
}

QImage SurfaceView::RgbCopy() const {
  return Image().convertToFormat(QImage::Format_RGB32);
}

void SurfaceView::Freeze() {
  Frozen_ = Image().copy();
}

void SurfaceView::ShowFrozen(QImage copy) {
  Frozen_ = std::move(copy);
  update();
}

void SurfaceView::Thaw() {
  Frozen_ = QImage();
  update();
}

void SurfaceView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // The view is as large as the surface in logical pixels, so the dirty
  // rectangle is the same rectangle of the image.
  const QRect dirty = event->rect() & QRect(0, 0, kSurfaceSize, kSurfaceSize);
  painter.drawImage(dirty, Frozen_.isNull() ? Image() : Frozen_, dirty);
}

}  // namespace cherepakha
