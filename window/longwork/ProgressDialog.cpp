/*
 * Builds the progress dialog and then updates its QProgressBar child directly, looked up on each
 * call; without such a child the updates do nothing.
 */
#include "ProgressDialog.h"

#include <QProgressBar>
#include <QProgressDialog>

#include "ErrorBox.h"
#include "RunEstimate.h"

namespace cherepakha {

QProgressDialog* NewProgressDialog(QWidget* parent, const QString& label) {
  auto* dialog = new QProgressDialog(label, QStringLiteral("Отмена"), 0, kProgressSteps, parent);
  dialog->setWindowTitle(QString::fromUtf8(kApplicationTitle));
  dialog->setWindowModality(Qt::WindowModal);
  // LongWork has already waited half a second before making the dialog, so Qt adds no delay of its
  // own.
  dialog->setMinimumDuration(0);
  dialog->setAutoReset(false);
  dialog->setAutoClose(false);
  return dialog;
}

void ShowProgressValue(QProgressDialog& dialog, int value) {
  // The dialog's one bar, which it reads its value() from.
  if (auto* bar = dialog.findChild<QProgressBar*>()) bar->setValue(value);
}

void ShowTimeLeft(QProgressDialog& dialog, long double seconds) {
  auto* bar = dialog.findChild<QProgressBar*>();
  if (bar == nullptr) return;
  // The bar itself fills in %p: 420 of 1000 steps reads 42%.
  const QString format = seconds < 0 ? QStringLiteral("%p%")
                                     : QStringLiteral("%p% · осталось ") +
                                           QString::fromStdString(EstimateText(seconds));
  // LongWork calls this on every tick, often with unchanged text.
  if (bar->format() != format) bar->setFormat(format);
}

}  // namespace cherepakha
