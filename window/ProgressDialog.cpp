/*
 * Sets up a QProgressDialog without Qt's default four-second delay before it shows.
 */
#include "ProgressDialog.h"

#include <QProgressDialog>

#include "ErrorBox.h"

namespace cherepakha {

QProgressDialog* NewProgressDialog(QWidget* parent, const QString& label) {
  auto* dialog = new QProgressDialog(label, QStringLiteral("Отмена"), 0, kProgressSteps, parent);
  dialog->setWindowTitle(QString::fromUtf8(kApplicationTitle));
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setMinimumDuration(0);
  // Reaching step 1000 would otherwise reset the dialog, and auto-close would hide it on that
  // reset.
  dialog->setAutoReset(false);
  dialog->setAutoClose(false);
  return dialog;
}

}  // namespace cherepakha
