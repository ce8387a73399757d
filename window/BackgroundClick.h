#pragma once

#include <optional>
#include <string>
#include <thread>

#include <QObject>

#include "Form.h"
#include "RunControl.h"

namespace cherepakha {

// The work of one click, pressed on the form on a thread of its own so that
// the window stays responsive. The form must not be touched elsewhere until
// Finished is emitted. Destroying the object cancels the work and waits for it.
class BackgroundClick : public QObject {
  Q_OBJECT

 public:
  BackgroundClick(Form& form, Button button, QObject* parent = nullptr);
  ~BackgroundClick() override;

  RunControl& Control() { return Control_; }

  // The error report of the click; meaningful once Finished has been emitted.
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
