#pragma once

// Ctrl+L and "L-система…": the L-system dialog opened over the window on the
// command field's system, and what it chose put into the fields.

#include <functional>
#include <optional>

#include <QObject>
#include <QString>

#include "FileActions.h"
#include "LSystemDialog.h"
#include "LSystem.h"
#include "LSystemDialog.h"
#include "StepFit.h"

class QAction;
class QWidget;

namespace cherepakha {

class Form;
class LongWork;
class SurfaceView;

class SystemDialogAction : public QObject {
 public:
  // Adds the action to `window` (Ctrl+L wherever the focus is) and to the
  // surface's context menu. The dialog starts from `fields`: the command
  // field's system when it shows one, the step and angle texts; the folder
  // its file dialogs open in is the one `files` remembers. "Подобрать шаг"
  // fits from the turtle of `form` as the window's long `work`.
  SystemDialogAction(QWidget& window, SurfaceView& surface, CommandFields fields, const Form& form,
                     FileActions& files, LongWork& work);

  QAction* const Action;  // Ctrl+L, "L-система…"

  // Where the dialog lists examples from; empty for the installed ones.
  QString ExamplesFolder;
  // The pace of "Выполнить" on this machine, for the dialog's estimate;
  // none for the default.
  std::function<double()> CommandsPerSecond;

  // Disabled while a click works, as the file actions are.
  void SetEnabled(bool enabled);

  // Opens the dialog, modal; on OK the system goes into the command field
  // and the step and angle texts into theirs. Does nothing while disabled.
  void Open();

  // Opens the collection at `path`: lists its entries (CollectionDialog) and
  // opens the dialog on the one chosen, converted, with its angle and the
  // step field's text; on OK the system goes into the fields as Open puts
  // it. A file that cannot be read or holds a mistake is shown in the error
  // box and changes nothing. Returns whether a system was put. The file
  // actions open collections through this.
  bool OpenCollectionFrom(const QString& path);

  // "Подобрать шаг": the step with which `expansion`, drawn at the angle
  // `right` with the turtle's heading, from where the turtle stands or
  // centred with the default margin (`place`), stays on the surface, and a
  // centred fit's start, found as long work (progress, cancel). Nothing when
  // cancelled or when no step can be given, which the error box then says.
  std::optional<FoundStep> Fit(const LSystemExpansion& expansion, const QString& right,
                               FitPlace place);

  // Sets the window's turtle down at a centred fit's start when OK takes
  // it; the window gives it.
  std::function<void(const FitStart& start)> SetTurtleDown;

 private:
  // Shows the dialog from `start`, modal; on OK puts its choice into the
  // fields. Returns whether it did.
  bool Ask(LSystemDialogStart start);

  QWidget& Window_;
  CommandFields Fields_;
  const Form& Form_;
  FileActions& Files_;
  LongWork& Work_;
  bool Enabled_ = true;
};

}  // namespace cherepakha
