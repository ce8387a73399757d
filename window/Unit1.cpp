#include "Unit1.h"

#include <array>
#include <chrono>
#include <new>
#include <optional>
#include <string>

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>

#include "CommandField.h"
#include "FieldAccessible.h"
#include "FileActions.h"
#include "LSystemWalk.h"
#include "LiveDrawing.h"
#include "RunEstimate.h"
#include "StatusBar.h"
#include "SurfaceView.h"
#include "SystemDialogAction.h"

namespace cherepakha {

namespace {

// StatusBar1's panels: X, Y, D, the pen, and the activity panel, which
// stretches whatever its width says.
constexpr std::array<int, kPanelCount> kStatusPanelWidths = {60, 60, 60, 100, 60};
constexpr int kStatusBarHeight = 19;

// The controls' font: the system's UI font at the size the layout was
// designed for.
constexpr int kFontPointSize = 8;

CommandField* NewField(const QString& buttonCaption, QWidget* parent) {
  FieldAccessible::Install();
  auto* field = new CommandField(parent);
  // The button beside a field is its only label.
  field->setAccessibleName(buttonCaption);
  return field;
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      // The presses are remembered, so that the picture can be saved again
      // as vectors (FileActions::SavePictureTo with an SVG name).
      Form_(ClientSize{kClientWidth, kClientHeight}, Remembering::Presses),
      Work_(*this),
      StatusBar1(new StatusBar(kStatusPanelWidths, SizeGrip::Shown, this)),
      Image1(new SurfaceView(Form_.Canvas(), this)),
      Ahead(NewField(QStringLiteral("Вперед"), this)),
      Right(NewField(QStringLiteral("Вправо"), this)),
      Loop(NewField(QStringLiteral("Цикл"), this)),
      Button1(new QPushButton(QStringLiteral("Вперед"), this)),
      Button2(new QPushButton(QStringLiteral("Вправо"), this)),
      Button3(new QPushButton(QStringLiteral("Цикл"), this)),
      Button4(new QPushButton(QStringLiteral("Очистить"), this)),
      Algo(NewField(QStringLiteral("Выполнить"), this)),
      Button5(new QPushButton(QStringLiteral("Выполнить"), this)),
      StatusBar2(new StatusBar({}, SizeGrip::Hidden, this)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Form1"));
  QFont font = QApplication::font();
  font.setPointSize(kFontPointSize);
  setFont(font);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);

  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  Image1->setObjectName(QStringLiteral("Image1"));
  Ahead->setObjectName(QStringLiteral("Ahead"));
  Right->setObjectName(QStringLiteral("Right"));
  Loop->setObjectName(QStringLiteral("Loop"));
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2->setObjectName(QStringLiteral("Button2"));
  Button3->setObjectName(QStringLiteral("Button3"));
  Button4->setObjectName(QStringLiteral("Button4"));
  Algo->setObjectName(QStringLiteral("Algo"));
  Button5->setObjectName(QStringLiteral("Button5"));
  StatusBar2->setObjectName(QStringLiteral("StatusBar2"));

  // Left, top, width and height in the client area as designed. The status
  // bars are docked to the bottom edge by resizeEvent.
  Image1->setGeometry(8, 8, 400, 400);
  Ahead->setGeometry(496, 8, 57, 21);
  Right->setGeometry(496, 40, 57, 21);
  Loop->setGeometry(496, 72, 57, 21);
  Button1->setGeometry(416, 8, 75, 25);
  Button2->setGeometry(416, 40, 75, 25);
  Button3->setGeometry(416, 72, 75, 25);
  Button4->setGeometry(416, 104, 75, 25);
  Algo->setGeometry(88, 416, 465, 21);
  Button5->setGeometry(8, 416, 75, 25);
  // The bars follow the bottom edge over the other controls, the grip's bar
  // topmost, so a shrunk window still shows the status and the grip.
  StatusBar2->raise();
  StatusBar1->raise();
  move(224, 204);
  resize(kClientWidth, kClientHeight);

  setTabOrder(Ahead, Right);
  setTabOrder(Right, Loop);
  setTabOrder(Loop, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button3);
  setTabOrder(Button3, Button4);
  setTabOrder(Button4, Algo);
  setTabOrder(Algo, Button5);
  Ahead->setFocus();

  connect(Button1, &QPushButton::clicked, this, [this] { Press(Button::Forward); });
  connect(Button2, &QPushButton::clicked, this, [this] { Press(Button::Right); });
  connect(Button3, &QPushButton::clicked, this, [this] { Press(Button::Loop); });
  connect(Button4, &QPushButton::clicked, this, [this] { Press(Button::Clear); });
  connect(Button5, &QPushButton::clicked, this, [this] { Press(Button::Run); });
  // Return in the command field runs it, as the button beside it does.
  connect(Algo, &CommandField::ReturnPressed, Button5, &QPushButton::click);

  // Any long work makes the window read-only, as a click does.
  connect(&Work_, &LongWork::BusyChanged, this, [this](bool busy) {
    if (busy) {
      FocusBeforeClick_ = QApplication::focusWidget();
      // With nothing focused, disabling the buttons moves no focus into a
      // field.
      if (FocusBeforeClick_) FocusBeforeClick_->clearFocus();
    }
    SetInputEnabled(!busy);
    if (!busy && FocusBeforeClick_) FocusBeforeClick_->setFocus();
    // Queued, so that whoever waited for the work has its answer first.
    if (!busy && CloseAsked_) {
      QMetaObject::invokeMethod(
          this,
          [this] {
            CloseAsked_ = false;
            window()->close();
          },
          Qt::QueuedConnection);
    }
  });
  Live_ = new LiveDrawing(Form_.Canvas(), *Image1, this);

  Files_ = new FileActions(*this, *Image1, CommandFields{*Algo, *Ahead, *Right}, Work_);
  Systems_ = new SystemDialogAction(*this, *Image1, CommandFields{*Algo, *Ahead, *Right}, Form_,
                                    *Files_, Work_);
  connect(Algo, &CommandField::SystemAsked, Systems_, &SystemDialogAction::Open);
  // OK after a centred fit: a start on the surface, which no move refuses.
  Systems_->SetTurtleDown = [this](const FitStart& start) {
    Form_.MoveTurtleTo(start.X, start.Y);
    ShowStatus();
  };
  for (CommandField* field : {Ahead, Right, Loop, Algo}) {
    field->SetLongWork(&Work_);
    connect(field, &CommandField::FileDropped, Files_, &FileActions::OpenDropped);
    connect(field, &CommandField::OutOfMemory, this,
            [this](const std::string& reason) { ShowErrorBox(this, reason); });
    connect(field, &CommandField::Refused, this,
            [this](const std::string& reason) { ShowErrorBox(this, reason); });
  }
  Systems_->CommandsPerSecond = [this] { return Speed_.CommandsPerSecond(); };
  // Read only while no click works: the saves and the copy are refused then.
  Files_->Presses = [this] { return Form_.Record(); };
  connect(this, &TForm1::BusyChanged, Files_, [this](bool busy) {
    Files_->SetEnabled(!busy);
    Systems_->SetEnabled(!busy);
  });

  // The form has reset the turtle and the surface on its creation.
  ShowStatus();
}

// Destroying the window while a click works cancels the work and waits for
// it.
TForm1::~TForm1() = default;

void TForm1::resizeEvent(QResizeEvent*) {
  StatusBar1->setGeometry(0, height() - kStatusBarHeight, width(), kStatusBarHeight);
  StatusBar2->setGeometry(0, height() - 2 * kStatusBarHeight, width(), kStatusBarHeight);
  // A click at work owns the form; the size is passed on when it ends.
  if (!Busy()) Form_.SetClientSize(CurrentClientSize());
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!Busy()) {
    QWidget::closeEvent(event);
    return;
  }
  event->ignore();
  CloseAsked_ = true;
  Work_.Cancel();
}

bool TForm1::RunAgreed() {
  const LSystemExpansion* system = Algo->System();
  if (system == nullptr) return true;
  const long double seconds =
      RunSeconds(ExpansionLength(system->System, system->Rounds), Speed_.CommandsPerSecond());
  if (!(seconds > kAskFirstSeconds)) return true;
  const QString text = QStringLiteral(
                           "На этом компьютере рисунок будет строиться %1. Его можно "
                           "прервать кнопкой «Отмена», нарисованное останется.\n\n"
                           "Начать?")
                           .arg(QString::fromStdString(EstimateText(seconds)));
  return QMessageBox::question(this, QString::fromUtf8(kApplicationTitle), text,
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

void TForm1::Press(Button button) {
  if (Busy()) return;
  if (button == Button::Run && !RunAgreed()) return;
  // The command field gives the form what it holds: a shown L-system, run
  // streamed, or its text. It goes first, so that a system's copy that does
  // not fit leaves every field as it was.
  try {
    Algo->LendContent(Form_.Algo);
  } catch (const std::bad_alloc& error) {
    ShowErrorBox(this, ErrorReportOf(error));
    return;
  }
  // The form reads the fields' own bytes, moved to it and back, never
  // copied: a click costs nothing more with a hundred million commands.
  Ahead->Lend(Form_.Fields.Ahead);
  Right->Lend(Form_.Fields.Right);
  Loop->Lend(Form_.Fields.Loop);

  Image1->Freeze();
  Live_->Begin();
  LastRun_ = {};
  ControlledWork work = [this, button](RunControl& control) {
    const auto start = std::chrono::steady_clock::now();
    std::optional<std::string> report = Form_.Press(button, &control);
    // A cancelled run's time includes the wait for the cancel; only whole
    // runs are timed.
    if (button == Button::Run && !control.Cancelled()) {
      LastRun_ = {control.Done(),
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
    }
    return report;
  };
  Work_.Start(QStringLiteral("Выполняю…"), Live_->Watch(std::move(work)),
              [this](std::optional<std::string> report) { FinishClick(std::move(report)); });
}

void TForm1::FinishClick(std::optional<std::string> report) {
  for (CommandField* field : {Ahead, Right, Loop, Algo}) field->TakeBack();
  Form_.SetClientSize(CurrentClientSize());

  Live_->End();
  Speed_.Timed(LastRun_.Commands, LastRun_.Seconds);
  ShowStatus();
  Image1->Thaw();
  // A window closing shows no error on its way out.
  if (report && !CloseAsked_) ShowErrorBox(this, *report);
  emit ClickFinished();
}

void TForm1::SetInputEnabled(bool enabled) {
  // The buttons show that they wait. The fields only stop taking input, as
  // their bytes are lent (FieldModel::ReadOnly), so that they look the same
  // throughout a click.
  for (QPushButton* button : {Button1, Button2, Button3, Button4, Button5}) {
    button->setEnabled(enabled);
  }
  emit BusyChanged(!enabled);
}

void TForm1::SetAlgoText(std::string bytes) {
  // While a click works the field's bytes are lent, and it ignores this.
  Algo->SetText(std::move(bytes));
}

void TForm1::ShowStatus() {
  const PanelTexts panels = Form_.Panels();
  for (int i = 0; i < kPanelCount; ++i) {
    StatusBar1->SetPanelText(i, QString::fromStdString(panels[static_cast<std::size_t>(i)]));
  }
}

std::string TForm1::AlgoText() const {
  return Algo->Text();
}

void TForm1::UseAlgoBytes(const std::function<void(const std::string&)>& use) {
  Algo->UseBytes(use);
}

ClientSize TForm1::CurrentClientSize() const {
  return ClientSize{width(), height()};
}

}  // namespace cherepakha
