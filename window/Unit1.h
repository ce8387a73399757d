#pragma once

#include <QWidget>

#include "Form.h"

class QLineEdit;
class QPushButton;

namespace cherepakha {

class StatusBar;
class SurfaceView;

// The caption of the error report.
inline constexpr char kApplicationTitle[] = "Cherepakha";

// The designed client area of the window.
inline constexpr int kClientWidth = 553;
inline constexpr int kClientHeight = 479;

// The main window "Form1". It lays out the controls, shows the form's surface
// and status panels, and forwards the clicks to the form, which does all the
// turtle's work. After every click it shows the status panels and repaints the
// surface; an error that ended the click is shown in a modal error box, after
// which the window goes on.
class TForm1 : public QWidget {
  Q_OBJECT

 private:
  // Declared first: the surface view is built on the form's surface.
  Form Form_;

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  const Form& Behaviour() const { return Form_; }

  // The controls, by their names in the form's layout; the window owns them.
  StatusBar* const StatusBar1;
  SurfaceView* const Image1;
  QLineEdit* const Ahead;
  QLineEdit* const Right;
  QLineEdit* const Loop;
  QPushButton* const Button1;
  QPushButton* const Button2;
  QPushButton* const Button3;
  QPushButton* const Button4;
  QLineEdit* const Algo;
  QPushButton* const Button5;
  StatusBar* const StatusBar2;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Copies the fields into the form, presses the button there, then shows the
  // outcome: status panels, surface, and the error box when the click failed.
  void Press(Button button);
  void ShowStatus();
  ClientSize CurrentClientSize() const;
};

}  // namespace cherepakha
