#include "LSystemDialog.h"

#include <string>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QVBoxLayout>

#include "AtomicSave.h"
#include "ErrorBox.h"
#include "FileBytes.h"
#include "FileError.h"
#include "FileNames.h"
#include "FileSave.h"
#include "LSystemInput.h"
#include "LSystemWalk.h"
#include "SystemExamples.h"
#include "SystemFile.h"

namespace cherepakha {
namespace {

const QStringList kSystemFilters = {
    QStringLiteral("Системы (%1)").arg(QString::fromStdString(SystemFilePattern())),
    QStringLiteral("Все файлы (*)")};

QString Text(const std::string& bytes) {
  return QString::fromStdString(bytes);
}

// The rules as the person would type them, one "S=TEXT" a line.
QString RulesText(const LSystem& system) {
  QStringList lines;
  for (const LSystemRule& rule : system.Rules) {
    lines.append(Text(std::string(1, rule.Symbol) + "=" + rule.Replacement));
  }
  return lines.join(QLatin1Char('\n'));
}

// Asks for a system file with Qt's file dialog, modal over `parent`: one to
// open in `folder`, or a name to save as, proposed in `folder`. Empty when
// the person changed their mind.
QString AskSystemFile(QWidget* parent, QFileDialog::AcceptMode mode, const QString& folder) {
  const bool open = mode == QFileDialog::AcceptOpen;
  QFileDialog dialog(
      parent, open ? QStringLiteral("Открыть систему") : QStringLiteral("Сохранить систему"));
  dialog.setNameFilters(kSystemFilters);
  dialog.setAcceptMode(mode);
  if (open) {
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(folder);
  } else {
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString ending = Text(std::string(kSystemFileEnding));
    dialog.selectFile(QDir(folder).filePath(QStringLiteral("система") + ending));
    dialog.setDefaultSuffix(ending.mid(1));  // without its dot
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

}  // namespace

LSystemDialog::LSystemDialog(QWidget* parent, LSystemDialogStart start)
    : QDialog(parent),
      Examples(new QComboBox(this)),
      Axiom(new QLineEdit(this)),
      Rules(new QPlainTextEdit(this)),
      Rounds(new QLineEdit(this)),
      Count(new QLabel(this)),
      Estimate(new QLabel(this)),
      Mistake(new QLabel(this)),
      Step(new QLineEdit(this)),
      Angle(new QLineEdit(this)),
      FitButton(new QPushButton(QStringLiteral("Подобрать шаг"), this)),
      Centred(new QCheckBox(QStringLiteral("По центру"), this)),
      OpenButton(new QPushButton(QStringLiteral("Открыть…"), this)),
      SaveButton(new QPushButton(QStringLiteral("Сохранить…"), this)),
      OkButton(new QPushButton(QStringLiteral("ОК"), this)),
      Fit_(std::move(start.Fit)),
      Ahead_(std::move(start.Ahead)),
      Right_(std::move(start.Right)),
      Folder_(start.Folder.isEmpty() ? QDir::currentPath() : std::move(start.Folder)),
      ExamplesFolder_(start.ExamplesFolder.isEmpty() ? InstalledExamplesFolder()
                                                     : std::move(start.ExamplesFolder)),
      CommandsPerSecond_(start.CommandsPerSecond) {
  setWindowTitle(QStringLiteral("L-система"));

  // Return in the rules starts a new line; Tab goes on to "Шагов".
  Rules->setTabChangesFocus(true);
  Rules->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Typed as it is and read as typed: a spin box would quietly turn
  // "100001" into its maximum and drop letters.
  Rounds->setAccessibleName(QStringLiteral("Шагов"));
  Step->setAccessibleName(QStringLiteral("Вперед"));
  Angle->setAccessibleName(QStringLiteral("Вправо"));
  Count->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Mistake->setWordWrap(true);
  // The row keeps its line while there is no mistake, so the dialog does
  // not jump as one comes and goes with the typing.
  Mistake->setMinimumHeight(Mistake->fontMetrics().lineSpacing());
  Mistake->setStyleSheet(QStringLiteral("color: #b00000"));
  FitButton->setEnabled(static_cast<bool>(Fit_));
  FitButton->setAutoDefault(false);

  for (const SystemExample& example : ListSystemExamples(ExamplesFolder_)) {
    Examples->addItem(example.Name, example.Path);
    if (!example.EnglishName.isEmpty()) {
      Examples->setItemData(Examples->count() - 1, example.EnglishName, Qt::ToolTipRole);
    }
  }
  // Nothing chosen at first, so choosing the first example is a choice too.
  Examples->setPlaceholderText(Examples->count() == 0 ? QStringLiteral("нет образцов")
                                                      : QStringLiteral("выберите систему"));
  Examples->setCurrentIndex(-1);
  Examples->setEnabled(Examples->count() != 0);

  auto* stepRow = new QHBoxLayout;
  stepRow->addWidget(Step, 1);
  stepRow->addWidget(FitButton);
  stepRow->addWidget(Centred);
  Centred->setChecked(true);
  Centred->setEnabled(static_cast<bool>(Fit_));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Образец:"), Examples);
  form->addRow(QStringLiteral("Аксиома:"), Axiom);
  form->addRow(QStringLiteral("Правила:"), Rules);
  form->addRow(QStringLiteral("Шагов:"), Rounds);
  form->addRow(QStringLiteral("Команд:"), Count);
  form->addRow(QStringLiteral("Займет:"), Estimate);
  form->addRow(Mistake);
  form->addRow(QStringLiteral("Вперед:"), stepRow);
  form->addRow(QStringLiteral("Вправо:"), Angle);

  // The files on the left, apart from OK and Отмена, which the platform
  // orders as its dialogs do.
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(OkButton, QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  OpenButton->setAutoDefault(false);
  SaveButton->setAutoDefault(false);
  OkButton->setDefault(true);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addWidget(OpenButton);
  buttonRow->addWidget(SaveButton);
  buttonRow->addStretch(1);
  buttonRow->addWidget(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttonRow);
  // Room for a rule of a few dozen symbols without scrolling.
  setMinimumWidth(fontMetrics().averageCharWidth() * 72);

  setTabOrder(Axiom, Rules);
  setTabOrder(Rules, Rounds);
  setTabOrder(Rounds, Step);
  setTabOrder(Step, FitButton);
  setTabOrder(FitButton, Centred);
  setTabOrder(Centred, Angle);
  Axiom->setFocus();

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Ctrl+Return is taken by none of the inputs, so it reaches the dialog
  // from each of them; Return alone starts a new rule line.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, [this] {
      if (OkButton->isEnabled()) accept();
    });
  }

  connect(Axiom, &QLineEdit::textChanged, this, &LSystemDialog::Reread);
  connect(Rules, &QPlainTextEdit::textChanged, this, &LSystemDialog::Reread);
  connect(Rounds, &QLineEdit::textChanged, this, &LSystemDialog::Reread);
  // A step or angle typed by the person is no longer the fitted one, so the
  // fit's start goes with it.
  connect(Step, &QLineEdit::textEdited, this, [this](const QString& text) {
    Ahead_ = text;
    Start_.reset();
  });
  connect(Angle, &QLineEdit::textEdited, this, [this](const QString& text) {
    Right_ = text;
    Start_.reset();
  });
  connect(Examples, &QComboBox::activated, this,
          [this](int index) { OpenFrom(Examples->itemData(index).toString()); });
  connect(OpenButton, &QPushButton::clicked, this, [this] {
    const QString path = AskSystemFile(this, QFileDialog::AcceptOpen, Folder_);
    // The list no longer names what the inputs hold.
    if (!path.isEmpty() && OpenFrom(path)) Examples->setCurrentIndex(-1);
  });
  connect(SaveButton, &QPushButton::clicked, this, [this] {
    const QString path = AskSystemFile(this, QFileDialog::AcceptSave, Folder_);
    if (!path.isEmpty()) SaveTo(path);
  });
  connect(FitButton, &QPushButton::clicked, this, [this] {
    const std::optional<LSystemChoice> choice = Choice();
    if (!choice || !Fit_) return;
    const FitPlace place = Centred->isChecked() ? FitPlace::Centred : FitPlace::FromTurtle;
    if (std::optional<FoundStep> found = Fit_(choice->Expansion, Right_, place)) {
      Ahead_ = std::move(found->Step);
      Start_ = found->Start;
      ShowStepAndAngle();
    }
  });

  ShowSystem(start.Expansion);
  ShowStepAndAngle();
}

std::optional<LSystemChoice> LSystemDialog::Ask(QWidget* parent, LSystemDialogStart start) {
  LSystemDialog dialog(parent, std::move(start));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

std::string LSystemDialog::ExpansionEstimateText(const LSystemExpansion& expansion) const {
  // An expansion past 2^64 - 1 commands counts as UINT64_MAX, which is
  // longer than a century at any pace.
  return EstimateText(
      RunSeconds(ExpansionLength(expansion.System, expansion.Rounds), CommandsPerSecond_));
}

std::optional<LSystemChoice> LSystemDialog::Choice() const {
  LSystemInputRead read =
      ReadLSystemInput(Axiom->text().toStdString(), Rules->toPlainText().toStdString(),
                       Rounds->text().toStdString());
  if (read.Error) return std::nullopt;
  return LSystemChoice{std::move(read.Expansion), Ahead_, Right_};
}

bool LSystemDialog::OpenFrom(const QString& path) {
  // An example is opened from a folder the person cannot write to.
  const QString folder = QFileInfo(path).absolutePath();
  if (QFileInfo(folder).canonicalFilePath() != QFileInfo(ExamplesFolder_).canonicalFilePath()) {
    Folder_ = folder;
  }
  const SystemFileOpened read = ReadSystemFileAt(path);
  if (!read.File) {
    ShowFailure(FileTask::OpenSystem, path, *read.Failure);
    return false;
  }
  ShowSystem(read.File->Expansion);
  if (read.File->Ahead) {
    Ahead_ = Text(*read.File->Ahead);
    // The start went with the fitted step.
    Start_.reset();
  }
  if (read.File->Right) Right_ = Text(*read.File->Right);
  ShowStepAndAngle();
  return true;
}

bool LSystemDialog::SaveTo(const QString& path) {
  Folder_ = QFileInfo(path).absolutePath();
  const std::optional<LSystemChoice> choice = Choice();
  if (!choice) return false;
  const std::optional<FileFailure> failure = SaveSystem(
      LocalPath(path), SystemFileOf(choice->Expansion, Ahead_.toStdString(), Right_.toStdString()));
  if (failure) {
    ShowFailure(FileTask::SaveSystem, path, *failure);
    return false;
  }
  return true;
}

void LSystemDialog::ShowSystem(const LSystemExpansion& expansion) {
  Axiom->setText(Text(expansion.System.Axiom));
  Rules->setPlainText(RulesText(expansion.System));
  Rounds->setText(QString::number(expansion.Rounds));
  Reread();
}

void LSystemDialog::Reread() {
  const LSystemInputRead read =
      ReadLSystemInput(Axiom->text().toStdString(), Rules->toPlainText().toStdString(),
                       Rounds->text().toStdString());
  // The rule line in the mistake is marked where it stands.
  QList<QTextEdit::ExtraSelection> marks;
  if (read.Error && read.Error->Field == LSystemInputField::Rules && read.Error->Line > 0) {
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(Rules->document()->findBlockByNumber(read.Error->Line - 1));
    mark.format.setBackground(QColor(0xff, 0xdd, 0xdd));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    marks.append(mark);
  }
  Rules->setExtraSelections(marks);
  Count->setText(read.Error ? QString() : Text(ExpansionCountText(read.Expansion)));
  Estimate->setText(read.Error ? QString() : Text(ExpansionEstimateText(read.Expansion)));
  Mistake->setText(read.Error ? Text(read.Error->Message) : QString());
  OkButton->setEnabled(!read.Error);
  SaveButton->setEnabled(!read.Error);
  FitButton->setEnabled(Fit_ && !read.Error);
}

void LSystemDialog::ShowStepAndAngle() {
  Step->setText(Ahead_);
  Angle->setText(Right_);
}

void LSystemDialog::ShowFailure(FileTask task, const QString& path, const FileFailure& failure) {
  ShowErrorBox(this, FileErrorText(task, path, failure));
}

}  // namespace cherepakha
