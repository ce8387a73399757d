#include "SystemDialogAction.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QWidget>

#include "CollectionDialog.h"
#include "CollectionMessages.h"
#include "CommandField.h"
#include "ErrorBox.h"
#include "FileBytes.h"
#include "FileError.h"
#include "Form.h"
#include "FormFit.h"
#include "LSystemDialog.h"
#include "LSystemRun.h"
#include "LongWork.h"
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

// The same for news that is no failure, with the information icon.
void ShowFitNews(QWidget& window, const std::string& message) {
  QWidget* over = QApplication::activeModalWidget();
  ShowInformationBox(over != nullptr ? over : &window, message);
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
  start.Fit = [this](const LSystemExpansion& expansion, const QString& right, FitPlace place) {
    return Fit(expansion, right, place);
  };
  Ask(std::move(start));
}

bool SystemDialogAction::Ask(LSystemDialogStart start) {
  start.Folder = Files_.LastFolder();
  start.ExamplesFolder = ExamplesFolder;
  if (CommandsPerSecond) start.CommandsPerSecond = CommandsPerSecond();

  LSystemDialog dialog(&Window_, std::move(start));
  const bool accepted = dialog.exec() == QDialog::Accepted;
  Files_.SetLastFolder(dialog.Folder());
  if (!accepted) return false;
  std::optional<LSystemChoice> choice = dialog.Choice();
  if (!choice) return false;
  Files_.PutSystem(SystemFile{std::move(choice->Expansion), choice->Ahead.toStdString(),
                              choice->Right.toStdString()});
  if (dialog.FittedStart() && SetTurtleDown) SetTurtleDown(*dialog.FittedStart());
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
  start.Fit = [this](const LSystemExpansion& expansion, const QString& right, FitPlace place) {
    return Fit(expansion, right, place);
  };
  return Ask(std::move(start));
}

std::optional<FoundStep> SystemDialogAction::Fit(const LSystemExpansion& expansion,
                                                  const QString& right, FitPlace place) {
  // The form is not at work while the dialog is open, so its turtle holds
  // still; the work keeps a copy of where it stands.
  const TTurtleState turtle = Form_.Engine().State();
  const std::string angle = right.toStdString();
  FormFit fit;
  const LongWork::Outcome outcome =
      Work_.Wait(QStringLiteral("Подбираю шаг…"), [&](RunControl& control) {
        ExpansionSource commands(expansion);
        // From the turtle, the drawing may reach the surface's edge, as ever.
        const int64_t margin = place == FitPlace::Centred ? kSurfaceFitMargin : 0;
        fit = FitWithAngleText(turtle, angle, commands, place,
                               FitArea{kSurfaceSize, kSurfaceSize, margin}, &control);
        return std::optional<std::string>();
      });
  if (!outcome.Started) return std::nullopt;
  if (outcome.Report) {
    ShowFitFailure(Window_, *outcome.Report);
    return std::nullopt;
  }
  if (fit.Refusal) {
    // That any step fits is news, not a failure.
    if (fit.Fit.Outcome == StepFitOutcome::AnyStepFits) {
      ShowFitNews(Window_, *fit.Refusal);
    } else {
      ShowFitFailure(Window_, *fit.Refusal);
    }
    return std::nullopt;
  }
  if (fit.Fit.Outcome != StepFitOutcome::Found) return std::nullopt;
  return FoundStep{Text(fit.Fit.StepText), fit.Fit.Start};
}

}  // namespace cherepakha
