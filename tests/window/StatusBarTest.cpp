/*
 * Checks the status bar's panels by building bars directly, without the window around them. The
 * layout test compares panel edges at several widths, with and without a size grip, and the others
 * cover style, text, tooltips and a bar with no panels. Panels are addressed by index from 0, and
 * the last of the five, index 4, is the one whose width follows the bar.
 */
#include "StatusBar.h"

#include <array>

#include <gtest/gtest.h>
#include <QLabel>
#include <QSizeGrip>

#include "OffscreenApplication.h"

namespace cherepakha {
namespace {

[[maybe_unused]] const bool kApplication = UseOffscreenApplication();

// The first four widths add up to 280, which is where the last panel starts. Its own 60 is not
// what the layout test expects, since it stretches.
constexpr std::array<int, 5> kWidths = {60, 60, 60, 100, 60};

std::string Describe(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
         "x" + std::to_string(r.height());
}

struct LayoutCase {
  SizeGrip Grip;
  int BarWidth;
};

TEST(WindowStatusBar, FixedPanelsThenTheLastStretchesToTheGripOrTheEdge) {
  const LayoutCase cases[] = {
      {SizeGrip::Shown, 553},   // as designed
      {SizeGrip::Shown, 900},   // widened: only the last panel grows
      {SizeGrip::Hidden, 553},  // no grip: the last panel meets the right edge
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "width " << c.BarWidth
                 << (c.Grip == SizeGrip::Shown ? " with grip" : " without grip"));
    StatusBar bar(kWidths, c.Grip, nullptr);
    bar.resize(c.BarWidth, 19);
    bar.show();
    ASSERT_EQ(bar.PanelCount(), 5);

    // The edge where the last panel must end, counted as the first pixel past it. Without a grip
    // in a bar of 553, that panel runs from 280 to 553 and is 273 wide.
    int rightEdge = c.BarWidth;
    if (c.Grip == SizeGrip::Shown) {
      ASSERT_NE(bar.Grip(), nullptr);
      const QRect grip = bar.Grip()->geometry();
      // QRect::right() and bottom() name the last pixel inside the rectangle, hence the + 1 to get
      // the edge.
      EXPECT_EQ(grip.right() + 1, c.BarWidth) << Describe(grip);
      EXPECT_EQ(grip.bottom() + 1, 19) << Describe(grip);
      rightEdge = grip.left();
    } else {
      EXPECT_EQ(bar.Grip(), nullptr);
    }
    const std::array<std::pair<int, int>, 5> expected = {
        {{0, 60}, {60, 120}, {120, 180}, {180, 280}, {280, rightEdge}}};
    for (int i = 0; i < 5; ++i) {
      const QRect r = bar.Panel(i)->geometry();
      EXPECT_EQ(r.left(), expected[i].first) << "panel " << i << ": " << Describe(r);
      EXPECT_EQ(r.right() + 1, expected[i].second) << "panel " << i << ": " << Describe(r);
      EXPECT_GE(r.top(), 0) << "panel " << i;
      EXPECT_EQ(r.bottom() + 1, 19) << "panel " << i;
    }
  }
}

TEST(WindowStatusBar, PanelsAreSunkenLeftAlignedPlainText) {
  StatusBar bar(kWidths, SizeGrip::Hidden, nullptr);
  for (int i = 0; i < bar.PanelCount(); ++i) {
    SCOPED_TRACE(testing::Message() << "panel " << i);
    const QLabel* panel = bar.Panel(i);
    EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
    EXPECT_NE(panel->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(panel->alignment() & Qt::AlignLeft);
    EXPECT_EQ(panel->textFormat(), Qt::PlainText);
  }
}

TEST(WindowStatusBar, TextsAreReplacedWhole) {
  StatusBar bar(kWidths, SizeGrip::Hidden, nullptr);
  bar.SetPanelText(4, QStringLiteral("Иду вперед"));
  // Text that looks like markup must come back unchanged, and nothing of the earlier text may
  // remain.
  bar.SetPanelText(4, QStringLiteral("<b>1</b>"));
  EXPECT_EQ(bar.PanelText(4).toStdString(), "<b>1</b>");
  EXPECT_EQ(bar.PanelText(3).toStdString(), "");
}

// A panel too narrow for its text shows the whole text as its tooltip, and
// none once it fits again, by a new text or a wider bar.
TEST(WindowStatusBar, CutTextIsTheTooltip) {
  StatusBar bar(kWidths, SizeGrip::Shown, nullptr);
  bar.resize(553, 19);
  bar.show();
  const QString longNumber = QStringLiteral("X=-1.23456789012345678E+4931");
  bar.SetPanelText(0, longNumber);
  EXPECT_EQ(bar.Panel(0)->toolTip(), longNumber);
  // A short text in the same panel must also remove the tooltip the long one left.
  bar.SetPanelText(0, QStringLiteral("X=  0"));
  EXPECT_EQ(bar.Panel(0)->toolTip(), QString());

  // The last panel stretches: cut in a narrow bar, whole in a wide one.
  const QString activity = QStringLiteral("Слишком много сохраненных состояний");
  bar.SetPanelText(4, activity);
  // The fixed panels take 280, so at most 20 pixels are left for this text at a width of 300. At
  // 1200 there are up to 920, less the grip.
  bar.resize(300, 19);
  EXPECT_EQ(bar.Panel(4)->toolTip(), activity);
  bar.resize(1200, 19);
  EXPECT_EQ(bar.Panel(4)->toolTip(), QString());
}

TEST(WindowStatusBar, BarWithoutPanelsIsEmpty) {
  StatusBar bar({}, SizeGrip::Hidden, nullptr);
  bar.resize(553, 19);
  EXPECT_EQ(bar.PanelCount(), 0);
  EXPECT_TRUE(bar.findChildren<QLabel*>().isEmpty());
  EXPECT_EQ(bar.findChild<QSizeGrip*>(), nullptr);
}

}  // namespace
}  // namespace cherepakha
