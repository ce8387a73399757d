#pragma once

// The window's behaviour without a toolkit: the fields, the buttons'
// handlers, the refusals and the error report, shared by the window and the
// renderer so that both behave the same.

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "CommandContent.h"
#include "CommandSource.h"
#include "LSystem.h"
#include "RunControl.h"
#include "SystemFile.h"
#include "Turtle.h"

namespace cherepakha {

// The texts of the three number fields, as UTF-8 bytes; only the bytes
// matter. The command field beside "Выполнить" may hold more than a text, so
// its content is the form's Algo.
struct FieldTexts {
  std::string Ahead;  // step, beside "Вперед"
  std::string Right;  // angle, beside "Вправо"
  std::string Loop;   // repeat count, beside "Цикл"
};

// The buttons of the window, in their tab order.
enum class Button {
  Forward,  // Button1 "Вперед"
  Right,    // Button2 "Вправо"
  Loop,     // Button3 "Цикл"
  Clear,    // Button4 "Очистить"
  Run,      // Button5 "Выполнить"
};

// The window's behaviour without a screen: its fields, the turtle behind the
// surface and the status bar, and what each button does. The Qt window and
// the headless renderer both drive this, so they behave the same.
class Form {
 public:
  // Start-up: the fields empty, then FormCreate with the client size.
  explicit Form(ClientSize client);

  FieldTexts Fields;
  // What the command field holds: a text, a command file or an L-system,
  // which the run reads as it is. The renderer sets it from its options; the
  // window lends it the field's content at each click.
  CommandContent Algo;

  const Turtle& Engine() const { return Turtle_; }
  const Surface& Canvas() const { return Turtle_.Canvas(); }
  PanelTexts Panels() const { return Turtle_.Status().Panels(); }

  // The client size that the clear button resets with; the window keeps it
  // current as it is resized.
  void SetClientSize(ClientSize client) { Client_ = client; }
  ClientSize Client() const { return Client_; }

  // Presses a button: runs its handler to the end. An error that escapes the
  // handler is caught here and its report returned: the message with a full
  // stop appended ("Floating point overflow."). The form stays usable.
  // With a control, the loop and the run report their progress to it and
  // stop early when it is cancelled, keeping what they did, without a report.
  std::optional<std::string> Press(Button button, RunControl* control = nullptr);

  // Lifts the turtle and sets it down at (x, y) without drawing, as a fitted
  // drawing's start is taken (Turtle::MoveTo): the heading and the saved
  // states stay, the panels show the new position. Throws FloatError where
  // no pixel is.
  void MoveTurtleTo(double x, double y) { Turtle_.MoveTo(x, y); }

  // Tells `sink` every move of the turtle from now on, beside the surface
  // (Turtle::AttachSink): a larger surface or a vector file drawn with the
  // form's own moves. Attach right after the form is made or cleared; null
  // detaches.
  void AttachSink(DrawingSink* sink) { Turtle_.AttachSink(sink); }

  // The handlers; they throw what escapes them (FloatError, StackFullError).
  void FormCreate();
  void Button1Click();
  void Button2Click();
  void Button3Click(RunControl* control = nullptr);
  void Button5Click(RunControl* control = nullptr);

 private:
  Turtle Turtle_;
  ClientSize Client_;
};

// The command field's commands as one source, whichever the field holds
// (CommandContent::Commands). Valid while the form's Algo is left alone; the
// run and a save of the commands both read it.
std::shared_ptr<CommandSource> AlgoCommands(const Form& form);

// The command field's L-system with the step and angle fields' texts, as a
// system file saved from the form holds it (both texts always given, empty
// ones too); nullopt when the field holds text.
std::optional<SystemFile> CommandFieldSystem(const Form& form);

// The text of the application's error report for `message`: a full stop is
// appended unless the message already ends with one.
std::string ErrorReportText(const std::string& message);

// The text of the error report for an error that escaped a handler: its
// message, or "Out of memory." when memory ran out, since the library's
// own words for that ("std::bad_alloc") name a type, not what happened.
// Never throws: when the message itself does not fit, memory ran out.
std::string ErrorReportOf(const std::exception& error) noexcept;

}  // namespace cherepakha
