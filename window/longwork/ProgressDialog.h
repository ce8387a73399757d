#pragma once

// The window's dialog for long work (LongWork), made in one place so that
// every long work (a click, a fitted step, a save, a field's long edit) looks
// and cancels alike.

#include <QString>

class QProgressDialog;
class QWidget;

namespace cherepakha {

// The steps the dialog counts to.
inline constexpr int kProgressSteps = 1000;

// A window-modal progress dialog over `parent`, `label` with "Отмена",
// that stays open at its end until closed.
QProgressDialog* NewProgressDialog(QWidget* parent,
                                   const QString& label = QStringLiteral("Выполняю…"));

// Shows `value` of kProgressSteps on the dialog's bar. Unlike the dialog's
// own setValue, which lets the window's events in when the dialog is modal,
// it handles no event: the work runs on a thread of its own and the
// window's loop goes on anyway, so letting events in from here would only
// run the work's end, and whatever that opens, inside this call.
void ShowProgressValue(QProgressDialog& dialog, int value);

// Shows beside the bar's percentage how long the work has still to go
// ("42% · осталось ≈ 12 с"), or the percentage alone for negative
// `seconds`, while it is too early to say.
void ShowTimeLeft(QProgressDialog& dialog, long double seconds);

}  // namespace cherepakha
