#pragma once

#include <functional>
#include <string>

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

namespace cherepakha {

// What a test saw of a modal error box, which it then closed.
struct SeenBox {
  bool Shown = false;
  std::string Caption;
  std::string Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
};

// Runs `action` and closes the error box that it opens. The box runs its own
// event loop inside the action, where a queued call finds it; the call
// re-queues itself until the box is there, and dies with this function when
// no box came.
inline SeenBox RunThroughErrorBox(const std::function<void()>& action) {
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
  action();
  return seen;
}

}  // namespace cherepakha
