#pragma once

#include <functional>
#include <string>

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTest>
#include <QTimer>

namespace cherepakha {

// What a test saw of a modal error box, which it then closed.
struct SeenBox {
  bool Shown = false;
  std::string Caption;
  std::string Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
};

// Runs `act` and closes the error box that it opens, waiting up to `waitMs`
// after it for a box that opens later. The box runs its own event loop, where
// a queued call finds it; the call re-queues itself until the box is there,
// and dies with this function when no box came.
inline SeenBox CloseErrorBoxDuring(const std::function<void()>& act, int waitMs = 0) {
  SeenBox seen;
  QObject guard;
  std::function<void()> closeBox = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      QTimer::singleShot(0, &guard, closeBox);
      return;
    }
    seen = {true, box->windowTitle().toStdString(), box->text().toStdString(), box->icon()};
    box->done(QMessageBox::Ok);
  };
  QTimer::singleShot(0, &guard, closeBox);
  act();
  if (waitMs > 0) (void)QTest::qWaitFor([&] { return seen.Shown; }, waitMs);
  return seen;
}

}  // namespace cherepakha
