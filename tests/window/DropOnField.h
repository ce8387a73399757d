#pragma once

// Dropping data on a field in a test, as a drag from another program would.

#include <gtest/gtest.h>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include "CommandField.h"

namespace cherepakha {

// Drops a mime payload at `x` on the field, as a drag and drop would end.
inline void Drop(CommandField& field, QMimeData* mime, int x) {
  QDragEnterEvent enter(QPoint(x, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&field, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(x, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&field, &drop);
}

}  // namespace cherepakha
