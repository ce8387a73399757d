/*
 * Wraps Qt's stock message boxes so that failures and news share one caption and one text rule;
 * each call returns only once the box is closed.
 */
#include "ErrorBox.h"

#include <QMessageBox>

#include "Form.h"

namespace cherepakha {

void ShowErrorBox(QWidget* parent, const std::string& message) {
  QMessageBox::critical(parent, QString::fromUtf8(kApplicationTitle),
                        QString::fromStdString(ErrorReportText(message)));
}

void ShowInformationBox(QWidget* parent, const std::string& message) {
  QMessageBox::information(parent, QString::fromUtf8(kApplicationTitle),
                           QString::fromStdString(ErrorReportText(message)));
}

}  // namespace cherepakha
