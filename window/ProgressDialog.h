#pragma once

// The window's dialog for long work, made in one place so that long work on a
// thread (a click, a fitted step, a save) and a field's long edit look and
// cancel alike.

#include <QString>

class QProgressDialog;
class QWidget;

namespace cherepakha {

// The steps the dialog counts to.
inline constexpr int kProgressSteps = 1000;

// A window-modal progress dialog over `parent`, `label` with "Отмена",
// that stays open at its end until closed. Its setValue lets the window's
// events in, as a modal progress dialog's does.
QProgressDialog* NewProgressDialog(QWidget* parent,
                                   const QString& label = QStringLiteral("Выполняю…"));

}  // namespace cherepakha
