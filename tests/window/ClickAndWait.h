#pragma once

// Clicking a button of the window and waiting for its background work.

#include <QPushButton>
#include <QTest>

#include "Unit1.h"

namespace cherepakha {

// Clicks `button` as a user would and waits until the click's work, which runs
// in the background, has ended and its outcome is shown. False on time-out.
inline bool ClickAndWait(TForm1& form, QPushButton* button, int timeoutMs = 60000) {
  QTest::mouseClick(button, Qt::LeftButton);
  return QTest::qWaitFor([&] { return !form.Busy(); }, timeoutMs);
}

}  // namespace cherepakha
