#pragma once

// Handling the modal dialogs a window test opens.

#include <functional>
#include <string>

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTest>
#include <QTimer>

namespace cherepakha {

// Runs `act` and hands the modal dialog of type T that it opens to `handle`,
// which must close it; waits up to `waitMs` after `act` for a dialog that
// opens later. The dialog runs its own event loop, where a queued call finds
// it; the call re-queues itself until the dialog is there, and dies with this
// function when none came. Returns whether one came.
template <typename T>
bool HandleModalDuring(const std::function<void()>& act, const std::function<void(T&)>& handle,
                       int waitMs = 0) {
  bool seen = false;
  QObject guard;
  std::function<void()> find = [&] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      QTimer::singleShot(0, &guard, find);
      return;
    }
    seen = true;
    handle(*dialog);
  };
  QTimer::singleShot(0, &guard, find);
  act();
  if (waitMs > 0) (void)QTest::qWaitFor([&] { return seen; }, waitMs);
  return seen;
}

// What a test saw of a modal error box, which it then closed.
struct SeenBox {
  bool Shown = false;
  std::string Caption;
  std::string Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
};

// Runs `act` and closes the error box that it opens (see HandleModalDuring).
inline SeenBox CloseErrorBoxDuring(const std::function<void()>& act, int waitMs = 0) {
  SeenBox seen;
  HandleModalDuring<QMessageBox>(
      act,
      [&](QMessageBox& box) {
        seen = {true, box.windowTitle().toStdString(), box.text().toStdString(), box.icon()};
        box.done(QMessageBox::Ok);
      },
      waitMs);
  return seen;
}

}  // namespace cherepakha
