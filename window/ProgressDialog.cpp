#include "ProgressDialog.h"

#include <QProgressDialog>

#include "ErrorBox.h"

namespace cherepakha {

QProgressDialog* NewProgressDialog(QWidget* parent) {
  auto* dialog = new QProgressDialog(QStringLiteral("Выполняю…"), QStringLiteral("Отмена"), 0,
                                     kProgressSteps, parent);
  dialog->setWindowTitle(QString::fromUtf8(kApplicationTitle));
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setMinimumDuration(0);
  dialog->setAutoReset(false);
  dialog->setAutoClose(false);
  return dialog;
}

}  // namespace cherepakha
