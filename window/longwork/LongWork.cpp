#include "LongWork.h"

#include <exception>
#include <string>
#include <utility>

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QWidget>

#include "Form.h"
#include "ProgressDialog.h"

namespace cherepakha {

namespace {

// Work that takes longer than this gets a progress dialog.
constexpr int kProgressDelayMs = 500;
constexpr int kProgressTickMs = 50;
// The time left is said from this much work on.
constexpr long double kTimeLeftAfterSeconds = 1;

}  // namespace

LongWork::LongWork(QWidget& window) : Window_(window) {
  Timer_.setInterval(kProgressTickMs);
  connect(&Timer_, &QTimer::timeout, this, &LongWork::ShowProgress);
}

LongWork::~LongWork() = default;

bool LongWork::Start(const QString& label, ControlledWork work,
                     std::function<void(std::optional<std::string>)> finished) {
  if (Busy()) return false;
  Label_ = label;
  Finished_ = std::move(finished);
  Time_.start();
  try {
    // What escapes the work becomes its report, as a click's error does.
    Click_ = std::make_unique<BackgroundClick>(
        [work = std::move(work)](RunControl& control) -> std::optional<std::string> {
          try {
            return work(control);
          } catch (const std::exception& error) {
            return ErrorReportOf(error);
          }
        });
    connect(Click_.get(), &BackgroundClick::Finished, this, &LongWork::Finish);
  } catch (const std::exception& error) {
    // No thread for the work (the system's limit on threads, or memory): it
    // ends at once, not run or cancelled and waited for, and says why, so
    // that whoever waits for it gets back what it lent.
    Click_.reset();
    LastCancelled_ = false;
    auto finished = std::move(Finished_);
    Finished_ = nullptr;
    if (finished) finished(ErrorReportOf(error));
    return true;
  }
  Timer_.start();
  emit BusyChanged(true);
  return true;
}

LongWork::Outcome LongWork::Wait(const QString& label, ControlledWork work) {
  Outcome outcome;
  QEventLoop loop;
  bool ended = false;
  outcome.Started = Start(label, std::move(work), [&](std::optional<std::string> report) {
    outcome.Report = std::move(report);
    outcome.Cancelled = LastCancelled_;
    ended = true;
    loop.quit();
  });
  if (!outcome.Started) return outcome;
  // Input to the window goes on arriving; what may not run meanwhile is
  // refused through BusyChanged, as during a click.
  if (!ended) loop.exec();
  if (!ended) {
    // The loop was left with the work still going: the application quits,
    // which ends every event loop. The work may hold references into the
    // caller's frame, so it is stopped and waited for here, and ends
    // cancelled.
    Click_->Control().Cancel();
    Click_->Join();
    Finish();
  }
  return outcome;
}

void LongWork::ShowProgress() {
  if (!Busy() || Time_.elapsed() < kProgressDelayMs) return;
  const RunControl& control = Click_->Control();
  if (Progress_ == nullptr) {
    QWidget* over = QApplication::activeModalWidget();
    Progress_ = NewProgressDialog(over != nullptr ? over : &Window_, Label_);
    // Over the window itself the dialog blocks nothing: the window takes no
    // input while work goes on anyway, and a modal dialog would make the
    // system swallow a click on the window's close button, which must
    // cancel and close. Over another dialog it stays modal, so that dialog
    // waits for the work it started.
    if (over == nullptr) Progress_->setWindowModality(Qt::NonModal);
    // The cancel button and closing the dialog cancel; Escape may come as
    // either a cancel or a plain reject of the dialog, so both are heard.
    connect(Progress_, &QProgressDialog::canceled, this, &LongWork::Cancel);
    connect(Progress_, &QDialog::rejected, this, &LongWork::Cancel);
    Progress_->show();
  }
  const uint64_t total = control.Total();
  const uint64_t done = control.Done();
  // In long double, as done times kProgressSteps may pass 2^64 on a fitted
  // step's several passes over billions of commands.
  ShowProgressValue(*Progress_,
                    total == 0 ? 0
                               : static_cast<int>(static_cast<long double>(done) * kProgressSteps /
                                                  static_cast<long double>(total)));
  ShowTimeLeft(*Progress_, TimeLeft(done, total));
}

long double LongWork::TimeLeft(uint64_t done, uint64_t total) const {
  const long double elapsed = static_cast<long double>(Time_.elapsed()) / 1000;
  // Before a second of work, or a first share done, a pace would be a guess.
  if (done == 0 || total < done || elapsed < kTimeLeftAfterSeconds) return -1;
  return elapsed * static_cast<long double>(total - done) / static_cast<long double>(done);
}

void LongWork::Cancel() {
  if (Busy()) Click_->Control().Cancel();
}

void LongWork::Finish() {
  Timer_.stop();
  if (Progress_ != nullptr) {
    Progress_->hide();
    Progress_->deleteLater();
    Progress_ = nullptr;
  }
  std::optional<std::string> report = Click_->Report();
  LastCancelled_ = Click_->Control().Cancelled();
  Click_.reset();
  emit BusyChanged(false);
  // Moved out first: the call may start the next work.
  auto finished = std::move(Finished_);
  Finished_ = nullptr;
  if (finished) finished(std::move(report));
}

}  // namespace cherepakha
