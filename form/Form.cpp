#include "Form.h"

#include <exception>
#include <new>

#include "FieldRead.h"
#include "SourceRun.h"

namespace cherepakha {

Form::Form(ClientSize client) : Client_(client) {
  FormCreate();
}

void Form::FormCreate() {
  Turtle_.Reset(Client_);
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
  RunSource(Turtle_, *Algo.Commands(), step.Value, angle.Value, control);
}

std::optional<std::string> Form::Press(Button button, RunControl* control) {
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
