#include "SystemDialogAction.h"

#include <exception>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <QAction>
#include <QFileInfo>
#include <QApplication>
#include <QKeySequence>
#include <QWidget>

#include "CollectionDialog.h"
#include "CollectionMessages.h"
#include "CommandField.h"
#include "ErrorBox.h"
#include "FieldRead.h"
#include "FileBytes.h"
#include "FileError.h"
#include "Form.h"
#include "LSystemDialog.h"
#include "LongWork.h"
#include "StepFit.h"
#include "SurfaceView.h"

namespace cherepakha {
namespace {

QString Text(const std::string& bytes) {
  return QString::fromStdString(bytes);
}

// Shows `message` over the dialog in front, or over `window`.
void ShowFitFailure(QWidget& window, const std::string& message) {
  QWidget* over = QApplication::activeModalWidget();
  ShowErrorBox(over != nullptr ? over : &window, message);
}

}  // namespace

SystemDialogAction::SystemDialogAction(QWidget& window, SurfaceView& surface, CommandFields fields,
                                       const Form& form, FileActions& files, LongWork& work)
    : QObject(&window),
      Action(new QAction(QStringLiteral("L-система…"), &window)),
      Window_(window),
      Fields_(fields),
      Form_(form),
      Files_(files),
      Work_(work) {
  files.OpenCollection = [this](const QString& path) { return OpenCollectionFrom(path); };
  Action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  Action->setShortcutContext(Qt::WindowShortcut);
  window.addAction(Action);
  // After the file actions, apart from them.
  auto* separator = new QAction(&window);
  separator->setSeparator(true);
  surface.addAction(separator);
  surface.addAction(Action);
  connect(Action, &QAction::triggered, this, &SystemDialogAction::Open);
}

void SystemDialogAction::SetEnabled(bool enabled) {
  Enabled_ = enabled;
  Action->setEnabled(enabled);
}

void SystemDialogAction::Open() {
  // The field's own menu asks through a signal, so the refusal is here too.
  if (!Enabled_) return;
  LSystemDialogStart start;
  if (const LSystemExpansion* system = Fields_.Commands.System()) start.Expansion = *system;
  start.Ahead = Text(Fields_.Step.Text());
  start.Right = Text(Fields_.Angle.Text());
  start.Fit = [this](const LSystemExpansion& expansion, const QString& right) {
    return FitStepText(expansion, right);
  };
  Ask(std::move(start));
}

bool SystemDialogAction::Ask(LSystemDialogStart start) {
  start.Folder = Files_.LastFolder();
  start.ExamplesFolder = ExamplesFolder;

  LSystemDialog dialog(&Window_, std::move(start));
  const bool accepted = dialog.exec() == QDialog::Accepted;
  Files_.SetLastFolder(dialog.Folder());
  if (!accepted) return false;
  std::optional<LSystemChoice> choice = dialog.Choice();
  if (!choice) return false;
  Files_.PutSystem(SystemFile{std::move(choice->Expansion), choice->Ahead.toStdString(),
                              choice->Right.toStdString()});
  return true;
}

bool SystemDialogAction::OpenCollectionFrom(const QString& path) {
  if (!Enabled_) return false;
  const CollectionOpened read = ReadCollectionAt(path);
  if (read.Failure) {
    ShowErrorBox(&Window_, FileErrorText(FileTask::OpenSystem, path, *read.Failure));
    return false;
  }
  // Each entry is converted once: the list shows what became of it, and
  // the one chosen opens as it was converted.
  std::vector<EntryConversion> conversions;
  std::vector<CollectionItem> items;
  conversions.reserve(read.Entries.size());
  items.reserve(read.Entries.size());
  for (const CollectionEntry& entry : read.Entries) {
    conversions.push_back(ConvertEntry(entry));
    items.push_back({Text(entry.Name), Text(EntrySummaryText(conversions.back(), Language::Russian)),
                     std::holds_alternative<ConvertedEntry>(conversions.back())});
  }
  CollectionDialog list(&Window_, QFileInfo(path).fileName(), std::move(items));
  if (list.exec() != QDialog::Accepted) return false;
  const std::optional<std::size_t> chosen = list.Chosen();
  if (!chosen) return false;
  ConvertedEntry& converted = std::get<ConvertedEntry>(conversions[*chosen]);
  LSystemDialogStart start;
  start.Expansion = std::move(converted.Expansion);
  start.Ahead = Text(Fields_.Step.Text());
  start.Right = Text(converted.Angle);
  start.Fit = [this](const LSystemExpansion& expansion, const QString& right) {
    return FitStepText(expansion, right);
  };
  return Ask(std::move(start));
}

std::optional<QString> SystemDialogAction::FitStepText(const LSystemExpansion& expansion,
                                                       const QString& right) {
  RealRead angle;
  try {
    angle = ReadReal(right.toStdString());
  } catch (const std::exception& error) {
    // An angle too large for a double, as "Вправо" would report it.
    ShowFitFailure(Window_, ErrorReportOf(error));
    return std::nullopt;
  }
  if (!angle.Valid()) {
    ShowFitFailure(Window_, "Чтобы подобрать шаг, в поле «Вправо» нужен угол");
    return std::nullopt;
  }
  // The form is not at work while the dialog is open, so its turtle holds
  // still; the work keeps a copy of where it stands.
  const TTurtleState start = Form_.Engine().State();
  StepFit fit;
  const LongWork::Outcome outcome =
      Work_.Wait(QStringLiteral("Подбираю шаг…"), [&](RunControl& control) {
        fit = FitStep(start, angle.Value, expansion, &control);
        return std::optional<std::string>();
      });
  if (!outcome.Started) return std::nullopt;
  if (outcome.Report) {
    ShowFitFailure(Window_, *outcome.Report);
    return std::nullopt;
  }
  switch (fit.Outcome) {
    case StepFitOutcome::Found: return Text(fit.StepText);
    case StepFitOutcome::Cancelled: return std::nullopt;
    case StepFitOutcome::AnyStepFits:
      ShowFitFailure(Window_, "Рисунок помещается с любым шагом: черепаха не сдвигается");
      return std::nullopt;
    case StepFitOutcome::NothingFits: break;
  }
  ShowFitFailure(Window_, "Ни с каким шагом рисунок не помещается на поверхности");
  return std::nullopt;
}

}  // namespace cherepakha
