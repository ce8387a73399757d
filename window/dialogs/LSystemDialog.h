#pragma once

// The dialog "L-система": a person types an L-system (axiom, rules, rounds),
// sees how many commands it makes as they type, opens and saves it as a
// system file or starts from a shipped example, and hands it to the window
// with the step and angle to draw it with.

#include <functional>
#include <optional>
#include <string>

#include <QDialog>
#include <QString>

#include "FileError.h"
#include "LSystem.h"
#include "RunEstimate.h"
#include "StepFit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace cherepakha {

// What "Подобрать шаг" found: the text to type into the step field and, for
// a centred fit, where OK sets the turtle down.
struct FoundStep {
  QString Step;
  std::optional<FitStart> Start;
  bool operator==(const FoundStep&) const = default;
};

// Finds a step with which `expansion` drawn at the angle `right` stays on the
// surface, from where the turtle stands or centred (`place`); nullopt when
// it found none or was cancelled (it shows its own failures).
using StepFinder = std::function<std::optional<FoundStep>(
    const LSystemExpansion& expansion, const QString& right, FitPlace place)>;

// What the dialog starts from.
struct LSystemDialogStart {
  LSystemExpansion Expansion;  // the system shown in the inputs
  QString Ahead;               // the step field's text
  QString Right;               // the angle field's text
  StepFinder Fit;                 // "Подобрать шаг"; none disables the button
  QString Folder;              // where the file dialogs open; empty: the current folder
  QString ExamplesFolder;      // empty: InstalledExamplesFolder()
  // The pace "Выполнить" runs at on this machine, for the estimate.
  double CommandsPerSecond = kDefaultCommandsPerSecond;
};

// What the person chose with OK: the system, and the step and angle texts,
// which are the ones given unless the person typed others, or a system file
// or "Подобрать шаг" changed them.
struct LSystemChoice {
  LSystemExpansion Expansion;
  QString Ahead;
  QString Right;
  bool operator==(const LSystemChoice&) const = default;
};

// The dialog. The inputs are read as the person types (ReadLSystemInput):
// the count of commands beside them, or the first mistake in words with the
// rule line marked, and OK and "Сохранить…" unavailable while a mistake
// stands; "Шагов" is read as typed, so a count out of range or not a number
// is named there, never changed. The step and the angle ("Вперед",
// "Вправо") are edited here too and typed into the window's fields on OK.
// The focus starts in "Аксиома"; Tab goes Аксиома, Правила, Шагов;
// Ctrl+Return accepts from anywhere in the dialog, Escape cancels. A file
// that cannot be read or written, or holds a mistake, is named in the error
// box with the reason, and the inputs stay as they were.
// Below the count, how long "Выполнить" will take at the start's pace.
class LSystemDialog : public QDialog {
  Q_OBJECT

 public:
  LSystemDialog(QWidget* parent, LSystemDialogStart start);

  // Shows the dialog modally over `parent`; the choice on OK, nullopt on
  // cancel.
  static std::optional<LSystemChoice> Ask(QWidget* parent, LSystemDialogStart start);

  // The system in the inputs with the step and angle texts, or nullopt while
  // a mistake stands.
  std::optional<LSystemChoice> Choice() const;

  // Reads the system file at `path` into the inputs, taking its step and
  // angle when it gives them; a failure is shown in the error box and
  // changes nothing. Returns whether it succeeded.
  bool OpenFrom(const QString& path);
  // Writes the inputs with the step and angle texts as a system file at
  // `path`, atomically; a failure is shown in the error box.
  bool SaveTo(const QString& path);

  // Where OK sets the turtle down: the start of the last centred fit, while
  // its step is the one chosen; nothing after a fit from where the turtle
  // stands, or once a system file's step or a typed step or angle has
  // replaced the fitted one.
  const std::optional<FitStart>& FittedStart() const { return Start_; }

  // The folder the file dialogs open in: the last one used.
  const QString& Folder() const { return Folder_; }

  // The controls; the dialog owns them.
  QComboBox* const Examples;  // "Образец", the shipped systems
  QLineEdit* const Axiom;
  QPlainTextEdit* const Rules;
  QLineEdit* const Rounds;  // "Шагов", the number of rounds as typed
  QLabel* const Count;      // the number of commands, "4 294 967 294"
  QLabel* const Estimate;   // how long "Выполнить" will take, "≈ 43 с"
  QLabel* const Mistake;    // the first mistake, empty while there is none
  QLineEdit* const Step;    // "Вперед": the step text that OK hands back
  QLineEdit* const Angle;   // "Вправо": the angle text that OK hands back
  QPushButton* const FitButton;
  QCheckBox* const Centred;  // "По центру": the fit centres the drawing; on at first
  QPushButton* const OpenButton;
  QPushButton* const SaveButton;
  QPushButton* const OkButton;

 private:
  void ShowSystem(const LSystemExpansion& expansion);
  // Reads the inputs again and shows the count or the mistake.
  void Reread();
  void ShowStepAndAngle();
  // How long "Выполнить" will take on `expansion`, in words.
  std::string ExpansionEstimateText(const LSystemExpansion& expansion) const;
  void ShowFailure(FileTask task, const QString& path, const FileFailure& failure);

  StepFinder Fit_;
  QString Ahead_;
  QString Right_;
  std::optional<FitStart> Start_;  // of the last centred fit
  QString Folder_;
  // The shipped examples' folder, which Folder_ never takes.
  QString ExamplesFolder_;
  double CommandsPerSecond_;
};

}  // namespace cherepakha
