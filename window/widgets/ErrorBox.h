#pragma once

// The window's error report box, the one way it shows a failure, and its
// information box.

#include <string>

class QWidget;

namespace cherepakha {

// The caption of the error report.
inline constexpr char kApplicationTitle[] = "Cherepakha";

// Shows the application's error report for `message` (a full stop appended,
// as ErrorReportText does) in a modal box over `parent`.
void ShowErrorBox(QWidget* parent, const std::string& message);

// Shows `message` (a full stop appended) in a modal box with the information
// icon over `parent`: news that is no failure.
void ShowInformationBox(QWidget* parent, const std::string& message);

}  // namespace cherepakha
