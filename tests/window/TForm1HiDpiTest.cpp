#include "Unit1.h"

#include <gtest/gtest.h>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include "ClickAndWait.h"
#include "OffscreenApplication.h"
#include "SurfaceView.h"

namespace cherepakha {
namespace {

// Every logical pixel is two device pixels across and down.
[[maybe_unused]] const bool kApplication = UseOffscreenApplication("2");

TEST(WindowHiDpi, LayoutKeepsItsLogicalSizes) {
  TForm1 form1;
  form1.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form1));
  EXPECT_EQ(form1.devicePixelRatio(), 2.0);
  EXPECT_EQ(form1.size(), QSize(553, 479));
  EXPECT_EQ(form1.Image1->geometry(), QRect(8, 8, 400, 400));
  EXPECT_EQ(form1.Behaviour().Client().Width, 553);
}

TEST(WindowHiDpi, SurfacePixelsBecomeSharpTwoByTwoBlocks) {
  TForm1 form1;
  form1.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form1));
  // Shrink-and-clear puts more black lines on the surface, so both colours
  // meet along rows and columns inside it, where smoothing would show grey.
  form1.resize(300, 200);
  ASSERT_TRUE(ClickAndWait(form1, form1.Button4));

  const QPixmap grabbed = form1.Image1->grab();
  EXPECT_EQ(grabbed.devicePixelRatio(), 2.0);
  const QImage painted = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(painted.size(), QSize(800, 800));
  const QImage surface = form1.Image1->Image();
  int mismatches = 0;
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (painted.pixel(x, y) != surface.pixel(x / 2, y / 2) && ++mismatches <= 5) {
        ADD_FAILURE() << "device pixel " << x << "," << y << " is " << std::hex
                      << painted.pixel(x, y) << ", surface pixel " << std::dec << x / 2 << ","
                      << y / 2 << " is " << std::hex << surface.pixel(x / 2, y / 2);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  // The outline of the 300 x 200 client area: column 299 and row 199.
  EXPECT_EQ(surface.pixel(299, 100), 0xff000000);
  EXPECT_EQ(surface.pixel(100, 199), 0xff000000);
}

}  // namespace
}  // namespace cherepakha
