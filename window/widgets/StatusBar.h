#pragma once

// The window's status bar, with panels laid out as designed.

#include <span>
#include <vector>

#include <QWidget>

class QLabel;
class QSizeGrip;

namespace cherepakha {

enum class SizeGrip { Hidden, Shown };

// A status bar of text panels laid out left to right. Every panel but the
// last has a fixed width; the last stretches to the right edge, or to the size
// grip when the bar shows one. Widths {60, 60, 60, 100, 60} put the panels'
// right edges at 60, 120, 180 and 280, and the fifth panel's width setting has
// no effect. Panel texts are left-aligned in a sunken frame, in the system's
// status-bar font. A bar without panels is an empty strip.
class StatusBar : public QWidget {
 public:
  StatusBar(std::span<const int> panelWidths, SizeGrip sizeGrip, QWidget* parent);

  int PanelCount() const { return static_cast<int>(Panels_.size()); }
  const QLabel* Panel(int index) const { return Panels_[static_cast<std::size_t>(index)]; }
  QString PanelText(int index) const;
  // Replaces the panel's text whole; setting the text it already shows does
  // nothing. A text cut by the panel's width is its tooltip too.
  void SetPanelText(int index, const QString& text);

  // Null for a bar without a size grip.
  const QSizeGrip* Grip() const { return Grip_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOutPanels();
  // Gives `panel` its whole text as its tooltip while the text is cut, and
  // none while it fits.
  static void ShowCutText(QLabel* panel);

  std::vector<int> Widths_;
  std::vector<QLabel*> Panels_;
  QSizeGrip* Grip_ = nullptr;
};

}  // namespace cherepakha
