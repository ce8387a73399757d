#pragma once

// The window `TForm1`: it shows the form, forwards the clicks and runs long
// work in the background.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

#include "ErrorBox.h"
#include "Form.h"
#include "LongWork.h"
#include "RunSpeed.h"

class QProgressDialog;
class QPushButton;

namespace cherepakha {

class CommandField;
class FileActions;
class LiveDrawing;
class StatusBar;
class SurfaceView;
class SystemDialogAction;

// The designed client area of the window (see kDesignedClient).
inline constexpr int kClientWidth = static_cast<int>(kDesignedClient.Width);
inline constexpr int kClientHeight = static_cast<int>(kDesignedClient.Height);

// The main window "Form1". It lays out the controls, shows the form's surface
// and status panels, and forwards the clicks to the form, which does all the
// turtle's work. After every click it shows the status panels and repaints the
// surface; an error that ended the click is shown in a modal error box, after
// which the window goes on.
//
// A click's work runs on a thread of its own, so a loop of two billion steps
// never freezes the window. Meanwhile the fields and buttons take no input and
// the view keeps showing the surface as it was; past half a second a progress
// dialog offers to cancel, which keeps what was done so far. Meanwhile the
// surface shows the drawing as it grows (LiveDrawing), and closing the window
// cancels the work and closes once it has ended. The same holds
// for the window's other long work (LongWork): a step fitted to an L-system,
// an expansion saved, a shown system turned into text for an edit.
//
// When the command field shows an L-system, "Выполнить" runs its expansion
// walked as it goes, never built, as the renderer runs one; a run estimated
// past a minute at the pace timed on this machine (Speed) asks first.
//
// The program shows it as the central widget of MainWindow, the frame with
// the menu bar, which hands its close to this window; the tests also show it
// on its own, a window of the designed client size.
class TForm1 : public QWidget {
  Q_OBJECT

 private:
  // Declared first: the surface view is built on the form's surface.
  Form Form_;
  // Declared after the form, so that work on it ends before it goes.
  LongWork Work_;

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Read only while no click is at work.
  const Form& Behaviour() const { return Form_; }
  // Whether a click's work is still going on.
  bool Busy() const { return Work_.Busy(); }
  // The progress dialog of a long click, while it is shown.
  QProgressDialog* Progress() const { return Work_.Progress(); }
  // The window's long work: clicks, fitted steps, saved expansions.
  LongWork& Work() { return Work_; }

  // Replaces the text of Algo by `bytes` (taking over their buffer when it
  // has room for typing); undone as a paste over the whole text would be.
  // Running out of memory shows the error box and changes nothing. Ignored
  // while a click works.
  void SetAlgoText(std::string bytes);
  // The command field's text as bytes: a copy.
  std::string AlgoText() const;
  // Calls `use` with the command field's bytes, which the field lends for the
  // call without copying them. Not while a click works: the form holds them.
  void UseAlgoBytes(const std::function<void(const std::string&)>& use);

  // Saving and copying the picture, opening and saving command files.
  FileActions* Files() const { return Files_; }
  // Ctrl+L, "L-система…": the L-system dialog.
  SystemDialogAction* Systems() const { return Systems_; }
  // The pace of "Выполнить" on this machine, timed on the runs and
  // remembered, which the estimates are made from.
  RunSpeed& Speed() { return Speed_; }
  // The drawing shown as it grows during a click.
  LiveDrawing& Live() { return *Live_; }

  // The controls, by their names in the form's layout; the window owns them.
  StatusBar* const StatusBar1;
  SurfaceView* const Image1;
  CommandField* const Ahead;
  CommandField* const Right;
  CommandField* const Loop;
  QPushButton* const Button1;
  QPushButton* const Button2;
  QPushButton* const Button3;
  QPushButton* const Button4;
  CommandField* const Algo;
  QPushButton* const Button5;
  StatusBar* const StatusBar2;

 signals:
  // A click's work has ended and its outcome is shown.
  void ClickFinished();
  // A click's work starts (true) or ends (false): while it works, nothing
  // else may change the window's state.
  void BusyChanged(bool busy);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // While work goes on, cancels it and closes the window (the top-level one,
  // which may be a frame around this) once it has ended: nothing is left
  // written half, as a cancelled save leaves no file behind.
  void closeEvent(QCloseEvent* event) override;

 private:
  // Lends the fields to the form (the number fields' bytes, the command
  // field's content) and starts the button's work.
  void Press(Button button);
  // Shows the outcome: status panels, surface, and the error box when the
  // click failed.
  void FinishClick(std::optional<std::string> report);
  void SetInputEnabled(bool enabled);
  void ShowStatus();
  ClientSize CurrentClientSize() const;
  // Whether "Выполнить" may start: yes, unless the command field's system
  // is estimated past a minute and the person chooses to go back.
  bool RunAgreed();

  // Timed by the work of "Выполнить" on its thread, read once it has ended.
  struct TimedRun {
    uint64_t Commands = 0;
    double Seconds = 0;
  };
  TimedRun LastRun_;
  RunSpeed Speed_;
  LiveDrawing* Live_ = nullptr;
  // The window was closed during work, and closes when it ends.
  bool CloseAsked_ = false;

  QPointer<QWidget> FocusBeforeClick_;
  FileActions* Files_ = nullptr;
  SystemDialogAction* Systems_ = nullptr;
};

}  // namespace cherepakha
