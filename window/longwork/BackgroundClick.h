#pragma once

// A click's work on a thread of its own, so that the window stays responsive
// and can show progress and cancel.

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <QObject>

#include "RunControl.h"

namespace cherepakha {

// Work that reports its progress to a control and may be cancelled, and
// returns the error report to show, if any.
using ControlledWork = std::function<std::optional<std::string>(RunControl& control)>;

// The work of one click, done on a thread of its own so that the window stays
// responsive: a button pressed on the form, or other long work of the window
// (a step fitted, an expansion saved). What the work touches must not be
// touched elsewhere until Finished is emitted. Destroying the object cancels
// the work and waits for it.
class BackgroundClick : public QObject {
  Q_OBJECT

 public:
  explicit BackgroundClick(ControlledWork work, QObject* parent = nullptr);
  ~BackgroundClick() override;

  RunControl& Control() { return Control_; }
  // Waits on the calling thread until the work has ended (soon, once
  // cancelled). Finished still comes afterwards, unless the object goes
  // first.
  void Join();

  // The error report of the work; meaningful once Finished has been emitted.
  const std::optional<std::string>& Report() const { return Report_; }

 signals:
  // Emitted on the thread that made the object, once the work has ended.
  void Finished();

 private:
  RunControl Control_;
  std::optional<std::string> Report_;
  std::thread Worker_;
};

}  // namespace cherepakha
