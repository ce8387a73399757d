#pragma once

// The window's long work, one piece at a time: a click, a fitted step, an
// expansion saved, a command field's system turned into text for an edit.
// It runs on a thread of its own so that the window keeps painting; past
// half a second a progress dialog shows how far it got and the time left,
// and offers to cancel, which keeps what was done so far.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "BackgroundClick.h"

class QProgressDialog;
class QWidget;

namespace cherepakha {

class LongWork : public QObject {
  Q_OBJECT

 public:
  // The progress dialog opens over the dialog that is modal when it opens,
  // else over `window`.
  explicit LongWork(QWidget& window);
  // Cancels work still going on and waits for it.
  ~LongWork() override;

  // Whether work is going on.
  bool Busy() const { return Click_ != nullptr; }
  // The progress dialog of long work, while it is shown.
  QProgressDialog* Progress() const { return Progress_; }
  // Cancels the work going on, as the progress dialog's cancel does: it
  // ends soon, keeping what was done, and `finished` is called as usual.
  void Cancel();

  // Starts `work`, unless work is going on already; `finished` is called with
  // its report on the window's thread once it has ended and the progress
  // dialog has gone. `label` is the progress dialog's text ("Выполняю…").
  // Returns whether it started. Work that cannot get a thread has ended
  // when this returns, `finished` called with the reason.
  bool Start(const QString& label, ControlledWork work,
             std::function<void(std::optional<std::string> report)> finished);

  // What work that was waited for came to.
  struct Outcome {
    bool Started = false;    // false: other work was going on
    bool Cancelled = false;  // the person cancelled it
    std::optional<std::string> Report;
  };
  // Starts `work` and waits until it has ended, the window's events handled
  // meanwhile (a local event loop), for callers that want the answer in place.
  // When the application quits meanwhile, the work is cancelled and waited
  // for: it never outlives the call.
  Outcome Wait(const QString& label, ControlledWork work);

 signals:
  // Work starts (true) or has ended (false).
  void BusyChanged(bool busy);

 private:
  void ShowProgress();
  // Seconds still to go at the pace so far, or negative while too early to
  // say.
  long double TimeLeft(uint64_t done, uint64_t total) const;
  void Finish();

  QWidget& Window_;
  std::unique_ptr<BackgroundClick> Click_;
  std::function<void(std::optional<std::string>)> Finished_;
  QString Label_;
  QElapsedTimer Time_;
  QTimer Timer_;
  QProgressDialog* Progress_ = nullptr;
  // Whether the work that ended last had been cancelled.
  bool LastCancelled_ = false;
};

}  // namespace cherepakha
