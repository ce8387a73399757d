#include "Form.h"

#include <exception>
#include <new>

#include "FieldRead.h"
#include "SourceRun.h"

namespace cherepakha {

namespace {

// Passes a press's progress checks on to the window's control and counts
// them, noting the first that the control stopped, so that the press can be
// stopped at the very same place when it is made again.
class CountedChecks final : public RunControl {
 public:
  explicit CountedChecks(RunControl& outer) : Outer_(outer) {}

  // Counted from 1; 0 when no check stopped the press.
  uint64_t StoppedAt() const { return StoppedAt_; }

 protected:
  void OnProgress(uint64_t done, uint64_t total) override {
    ++Checks_;
    if (!Outer_.Continue(done, total)) {
      Cancel();
      if (StoppedAt_ == 0) StoppedAt_ = Checks_;
    }
  }

 private:
  RunControl& Outer_;
  uint64_t Checks_ = 0;
  uint64_t StoppedAt_ = 0;
};

}  // namespace

Form::Form(ClientSize client, Remembering remembering)
    : Client_(client),
      Record_(remembering == Remembering::Presses ? std::make_unique<PressRecord>() : nullptr) {
  FormCreate();
}

void Form::FormCreate() {
  Turtle_.Reset(Client_);
  if (Record_) Record_->Reset(Client_);
}

void Form::MoveTurtleTo(double x, double y) {
  Turtle_.MoveTo(x, y);
  if (!Record_) return;
  try {
    Record_->AddLift(x, y);
  } catch (const std::bad_alloc&) {
    Record_->Lose();
  }
}

void Form::Remember(Button button, uint64_t stoppedAtCheck,
                    const std::optional<std::string>& report) {
  try {
    Record_->AddPress(button, Fields, button == Button::Run ? &Algo : nullptr, FilePrint_,
                      stoppedAtCheck, report);
  } catch (const std::bad_alloc&) {
    Record_->Lose();
  }
}

void Form::Button1Click() {
  const RealRead step = ReadReal(Fields.Ahead);
  if (!step.Valid()) {
    Turtle_.Status().SetActivity(Activity::CannotGoForward);
    return;
  }
  Turtle_.GoAhead(step.Value);
}

void Form::Button2Click() {
  const RealRead angle = ReadReal(Fields.Right);
  if (!angle.Valid()) {
    Turtle_.Status().SetActivity(Activity::CannotTurnRight);
    return;
  }
  Turtle_.TurnRight(angle.Value);
}

void Form::Button3Click(RunControl* control) {
  // All three fields are read before any is judged, so a step that overflows
  // raises its error even when the count is invalid.
  const IntegerRead count = ReadInteger(Fields.Loop);
  const RealRead step = ReadReal(Fields.Ahead);
  const RealRead angle = ReadReal(Fields.Right);
  if (!count.Valid() || !step.Valid() || !angle.Valid()) {
    Turtle_.Status().SetActivity(Activity::CannotRunLoop);
    return;
  }
  const uint64_t total = count.Value > 0 ? static_cast<uint64_t>(count.Value) : 0;
  for (uint64_t i = 0; i < total; ++i) {
    if (control != nullptr && i % RunControl::kCheckInterval == 0 && !control->Continue(i, total)) {
      return;
    }
    Turtle_.GoAhead(step.Value);
    Turtle_.TurnRight(angle.Value);
  }
  if (control != nullptr) control->Continue(total, total);
}

void Form::Button5Click(RunControl* control) {
  const RealRead step = ReadReal(Fields.Ahead);
  const RealRead angle = ReadReal(Fields.Right);
  // Unlike the direct buttons, the run says nothing about an invalid field.
  if (!step.Valid() || !angle.Valid()) return;
  const std::shared_ptr<CommandSource> commands = Algo.Commands();
  if (Record_ && Algo.File() != nullptr) {
    // A file is read afresh at every run: what this run read is remembered
    // by its print, so that a file changed since is noticed, not drawn.
    PrintedSource printed(*commands);
    // Kept however the run ends: an error part-way stops the reads too.
    struct KeepPrint {
      std::optional<SourcePrint>& Kept;
      const PrintedSource& Printed;
      ~KeepPrint() { Kept = Printed.Print(); }
    } keep{FilePrint_, printed};
    RunSource(Turtle_, printed, step.Value, angle.Value, control);
    return;
  }
  RunSource(Turtle_, *commands, step.Value, angle.Value, control);
}

std::optional<std::string> Form::Press(Button button, RunControl* control) {
  // "Очистить" starts a new record itself (FormCreate).
  if (!Record_ || button == Button::Clear) return Handle(button, control);
  FilePrint_.reset();
  if (control == nullptr) {
    std::optional<std::string> report = Handle(button, nullptr);
    Remember(button, 0, report);
    return report;
  }
  CountedChecks counted(*control);
  std::optional<std::string> report = Handle(button, &counted);
  Remember(button, counted.StoppedAt(), report);
  return report;
}

std::optional<std::string> Form::Handle(Button button, RunControl* control) {
  try {
    switch (button) {
      case Button::Forward: Button1Click(); break;
      case Button::Right: Button2Click(); break;
      case Button::Loop: Button3Click(control); break;
      case Button::Clear: FormCreate(); break;
      case Button::Run: Button5Click(control); break;
    }
  } catch (const std::exception& error) {
    return ErrorReportOf(error);
  }
  return std::nullopt;
}

std::shared_ptr<CommandSource> AlgoCommands(const Form& form) {
  return form.Algo.Commands();
}

std::optional<SystemFile> CommandFieldSystem(const Form& form) {
  const LSystemExpansion* system = form.Algo.System();
  if (system == nullptr) return std::nullopt;
  return SystemFileOf(*system, form.Fields.Ahead, form.Fields.Right);
}

std::string ErrorReportText(const std::string& message) {
  if (!message.empty() && message.back() == '.') return message;
  return message + ".";
}

std::string ErrorReportOf(const std::exception& error) noexcept {
  // "Out of memory." fits in the string itself, so the report of running
  // out, or of an error whose own words no longer fit, needs no memory.
  if (dynamic_cast<const std::bad_alloc*>(&error) == nullptr) {
    try {
      return ErrorReportText(error.what());
    } catch (const std::bad_alloc&) {
    }
  }
  return "Out of memory.";
}

}  // namespace cherepakha
