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
#include "FormInputs.h"
#include "LSystem.h"
#include "PressRecord.h"
#include "RunControl.h"
#include "SystemFile.h"
#include "Turtle.h"

namespace cherepakha {

// The window's behaviour without a screen: its fields, the turtle behind the
// surface and the status bar, and what each button does. The Qt window and
// the headless renderer both drive this, so they behave the same.
class Form {
 public:
  // Start-up: the fields empty, then FormCreate with the client size.
  explicit Form(ClientSize client, Remembering remembering = Remembering::Off);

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
  // A form that remembers (Record) remembers the press once it has ended:
  // the fields' texts, the command field's content for "Выполнить", the
  // progress check where a cancel stopped it and its report.
  std::optional<std::string> Press(Button button, RunControl* control = nullptr);

  // Lifts the turtle and sets it down at (x, y) without drawing, as a fitted
  // drawing's start is taken (Turtle::MoveTo): the heading and the saved
  // states stay, the panels show the new position. Throws FloatError where
  // no pixel is.
  void MoveTurtleTo(double x, double y);

  // The presses and lifts since the last reset, when the form remembers
  // them (Remembering::Presses); null otherwise. Read it only between
  // presses.
  const PressRecord* Record() const { return Record_.get(); }

  // Tells `sink` every move of the turtle from now on, beside the surface
  // (Turtle::AttachSink): a larger surface or a vector file drawn with the
  // form's own moves. Attach right after the form is made or cleared; null
  // detaches.
  void AttachSink(DrawingSink* sink) { Turtle_.AttachSink(sink); }
  // Draws the turtle's moves on `poster` in place of the surface
  // (Turtle::DrawOnPoster), for a drawing shown only at the poster's size;
  // null draws on the surface again.
  void DrawOnPoster(BitSurface* poster) { Turtle_.DrawOnPoster(poster); }

  // The handlers; they throw what escapes them (FloatError, StackFullError).
  void FormCreate();
  void Button1Click();
  void Button2Click();
  void Button3Click(RunControl* control = nullptr);
  void Button5Click(RunControl* control = nullptr);

 private:
  // Runs a button's handler as Press does, without remembering it.
  std::optional<std::string> Handle(Button button, RunControl* control);
  // Remembers a press that has ended; a record that does not fit is lost.
  void Remember(Button button, uint64_t stoppedAtCheck, const std::optional<std::string>& report);

  Turtle Turtle_;
  ClientSize Client_;
  std::unique_ptr<PressRecord> Record_;
  // The print of the command file that the last press of "Выполнить" read,
  // taken only while the form remembers.
  std::optional<SourcePrint> FilePrint_;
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
