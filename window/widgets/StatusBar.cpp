/*
 * Shows a strip of text labels placed by hand rather than by a Qt layout. The constructor creates
 * the labels and the optional grip, then places them, and each resize places them again. Setting a
 * text or placing a label also rechecks whether the text fits, so the tooltips keep in step with
 * both.
 */
#include "StatusBar.h"

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QSizeGrip>
#include <QStyleOption>

namespace cherepakha {

namespace {

// The gap above the panels, and the text's distance from a panel's left edge.
constexpr int kPanelTop = 2;
constexpr int kTextIndent = 2;

}  // namespace

StatusBar::StatusBar(std::span<const int> panelWidths, SizeGrip sizeGrip, QWidget* parent)
    : QWidget(parent), Widths_(panelWidths.begin(), panelWidths.end()) {
  setFont(QApplication::font("QStatusBar"));
  // Opaque, so that nothing beneath shows through where the bar overlaps it
  // in a shrunk window.
  setAutoFillBackground(true);
  for (std::size_t i = 0; i < Widths_.size(); ++i) {
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("Panel%1").arg(i));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel->setIndent(kTextIndent);
    panel->setTextFormat(Qt::PlainText);
    Panels_.push_back(panel);
  }
  if (sizeGrip == SizeGrip::Shown) Grip_ = new QSizeGrip(this);
  LayOutPanels();
}

QString StatusBar::PanelText(int index) const {
  return Panel(index)->text();
}

void StatusBar::SetPanelText(int index, const QString& text) {
  // QLabel ignores a text equal to the one it shows, so nothing repaints.
  QLabel* panel = Panels_[static_cast<std::size_t>(index)];
  panel->setText(text);
  ShowCutText(panel);
}

void StatusBar::ShowCutText(QLabel* panel) {
  // The room is the width inside the frame less the indent: a 60-pixel panel with a 1-pixel frame
  // leaves 60 - 2 - 2 = 56, so a 57-pixel text counts as cut.
  const int room = panel->contentsRect().width() - panel->indent();
  const bool cut = panel->fontMetrics().horizontalAdvance(panel->text()) > room;
  const QString tip = cut ? panel->text() : QString();
  if (panel->toolTip() != tip) panel->setToolTip(tip);
}

void StatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
}

void StatusBar::resizeEvent(QResizeEvent*) {
  LayOutPanels();
}

void StatusBar::LayOutPanels() {
  int right = width();
  if (Grip_ != nullptr) {
    const QSize grip = Grip_->sizeHint();
    Grip_->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(),
                       grip.height());
    right -= grip.width();
  }
  int left = 0;
  for (std::size_t i = 0; i < Panels_.size(); ++i) {
    const bool last = i + 1 == Panels_.size();
    // With widths {60, 60, 60}, a 300-pixel bar and a 20-pixel grip, the last panel gets 280 - 120
    // = 160. When the fixed panels alone overrun the bar the difference is negative, and the panel
    // shrinks to 0.
    const int panelWidth = last ? std::max(0, right - left) : Widths_[i];
    Panels_[i]->setGeometry(left, kPanelTop, panelWidth, height() - kPanelTop);
    ShowCutText(Panels_[i]);
    left += panelWidth;
  }
}

}  // namespace cherepakha
