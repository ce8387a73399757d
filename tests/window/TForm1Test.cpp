/*
 * Drives the main window on an offscreen screen through typed keys, pasted texts, mouse clicks and
 * resizes, then reads back what a user would see: panel texts, control geometry and painted
 * pixels. The usual path is to fill the fields, click a button, wait until the work behind the
 * click has ended and compare the status panels or a grab of the image. Rows that differ in input
 * and expected result sit in tables. The long-running loop is the exception: its test clicks
 * without waiting, because it has to act while the window is still busy.
 */
#include "Unit1.h"

#include <array>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSizeGrip>
#include <QTest>

#include "ClickAndWait.h"
#include "CommandField.h"
#include "ModalDialog.h"
#include "NumberFormat.h"
#include "OffscreenApplication.h"
#include "StatusBar.h"
#include "SurfaceView.h"

namespace cherepakha {
namespace {

// Set up during static initialisation, before a test body can build a widget, since Qt needs an
// application object first. Nothing reads the value, hence the attribute.
[[maybe_unused]] const bool kApplication = UseOffscreenApplication();

using ButtonOf = QPushButton* const TForm1::*;
using FieldOf = CommandField* const TForm1::*;

// The status panels right after start-up and after the clear button.
const std::array<std::string, kPanelCount> kStartPanels = {"X=  0", "Y=  0", "D=  0",
                                                           "Перо опущено", ""};

std::string Describe(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
         "x" + std::to_string(r.height());
}

// The window shown on the offscreen screen, driven as a user would: keys typed
// into the fields and mouse clicks on the buttons.
class Window : public testing::Test {
 protected:
  // Showing a window completes asynchronously, so the tests wait until it is exposed before they
  // click or grab. A fatal failure here makes gtest skip the test body.
  void SetUp() override {
    Form1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form1));
  }

  // Clears the field first, so the typed text replaces the old one instead of being added to it.
  void Type(CommandField* field, const char* text) {
    field->Clear();
    QTest::keyClicks(field, QString::fromUtf8(text));
  }

  // Fills all four fields, so an empty argument leaves its field empty and nothing survives from
  // an earlier row that used the same window.
  void TypeFields(const char* ahead, const char* right, const char* loop, const char* algo) {
    Type(Form1.Ahead, ahead);
    Type(Form1.Right, right);
    Type(Form1.Loop, loop);
    Type(Form1.Algo, algo);
  }

  // Returns after ClickAndWait has waited for the click's work, so the panels can be read straight
  // after it.
  void Click(QPushButton* button) { ASSERT_TRUE(ClickAndWait(Form1, button)); }

  // What the status bar shows, panel by panel.
  std::array<std::string, kPanelCount> ShownPanels() const {
    std::array<std::string, kPanelCount> texts;
    for (int i = 0; i < kPanelCount; ++i) texts[i] = Form1.StatusBar1->PanelText(i).toStdString();
    return texts;
  }

  // The surface as the view paints it.
  QImage Painted() const {
    // The conversion gives every pixel the alpha 0xff, so black reads as 0xff000000 and white as
    // 0xffffffff whatever format the grab had.
    return Form1.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // gtest builds a new fixture for each test and each parameter, so no turtle position, field text
  // or drawing carries over between them.
  TForm1 Form1;
};

// A null Text means there is no text to check; an empty string is still compared.
struct ControlPlace {
  const char* Name;
  QRect Geometry;
  const char* Text;  // a button's caption, a field's initial text
};

// Looks the controls up by object name, so a renamed control needs a change in this table. The
// bars fill the bottom exactly: 441 + 19 = 460 and 460 + 19 = 479, the window height.
TEST_F(Window, ControlsSitAtTheirDesignedPlaces) {
  EXPECT_EQ(Form1.windowTitle().toStdString(), "Form1");
  EXPECT_EQ(Form1.size(), QSize(553, 479));
  EXPECT_EQ(Form1.pos(), QPoint(224, 204));

  // One control a line, as the window lays them out.
  // clang-format off
  const ControlPlace controls[] = {
      {"Image1",     {8, 8, 400, 400},    nullptr},
      {"Ahead",      {496, 8, 57, 21},    ""},
      {"Right",      {496, 40, 57, 21},   ""},
      {"Loop",       {496, 72, 57, 21},   ""},
      {"Button1",    {416, 8, 75, 25},    "Вперед"},
      {"Button2",    {416, 40, 75, 25},   "Вправо"},
      {"Button3",    {416, 72, 75, 25},   "Цикл"},
      {"Button4",    {416, 104, 75, 25},  "Очистить"},
      {"Algo",       {88, 416, 465, 21},  ""},
      {"Button5",    {8, 416, 75, 25},    "Выполнить"},
      {"StatusBar2", {0, 441, 553, 19},   nullptr},
      {"StatusBar1", {0, 460, 553, 19},   nullptr},
  };
  // clang-format on

  for (const ControlPlace& c : controls) {
    SCOPED_TRACE(c.Name);
    const auto* control = Form1.findChild<QWidget*>(QString::fromUtf8(c.Name));
    ASSERT_NE(control, nullptr);
    // findChild searches the whole tree, while geometry() is relative to the parent, so the
    // coordinates can be read as the form's own just for a direct child.
    EXPECT_EQ(control->parentWidget(), &Form1);
    EXPECT_TRUE(control->isVisible());
    EXPECT_EQ(control->geometry(), c.Geometry) << Describe(control->geometry());
    if (c.Text == nullptr) continue;
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
      EXPECT_EQ(button->text().toStdString(), c.Text);
    } else {
      const auto* field = qobject_cast<const CommandField*>(control);
      ASSERT_NE(field, nullptr);
      EXPECT_EQ(field->Text(), c.Text);
    }
  }
}

TEST_F(Window, ControlsAreTheNamedFields) {
  const std::pair<const char*, const QWidget*> fields[] = {
      {"StatusBar1", Form1.StatusBar1},
      {"Image1", Form1.Image1},
      {"Ahead", Form1.Ahead},
      {"Right", Form1.Right},
      {"Loop", Form1.Loop},
      {"Button1", Form1.Button1},
      {"Button2", Form1.Button2},
      {"Button3", Form1.Button3},
      {"Button4", Form1.Button4},
      {"Algo", Form1.Algo},
      {"Button5", Form1.Button5},
      {"StatusBar2", Form1.StatusBar2},
  };
  for (const auto& [name, control] : fields) {
    EXPECT_EQ(control->objectName().toStdString(), name);
  }
}

TEST_F(Window, ControlsUseTheSystemFontAtEightPoints) {
  const QString family = QApplication::font().family();
  const QWidget* controls[] = {Form1.Ahead,   Form1.Right,   Form1.Loop,
                               Form1.Button1, Form1.Button2, Form1.Button3,
                               Form1.Button4, Form1.Algo,    Form1.Button5};
  for (const QWidget* control : controls) {
    SCOPED_TRACE(control->objectName().toStdString());
    EXPECT_EQ(control->font().pointSize(), 8);
    EXPECT_EQ(control->font().family(), family);
  }
  EXPECT_EQ(Form1.StatusBar1->font(), QApplication::font("QStatusBar"));
  EXPECT_EQ(Form1.StatusBar2->font(), QApplication::font("QStatusBar"));
}

// The order repeats the first field at its end, so nine presses of Tab walk the full circle. Algo
// comes between Button4 and Button5, not with the other fields.
TEST_F(Window, TabVisitsFieldsThenButtonsFromTheFirstField) {
  Form1.activateWindow();
  // Without an active window focusWidget() returns null, and the key presses below would have no
  // target.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form1));
  const QWidget* order[] = {Form1.Ahead,   Form1.Right,   Form1.Loop, Form1.Button1, Form1.Button2,
                            Form1.Button3, Form1.Button4, Form1.Algo, Form1.Button5, Form1.Ahead};
  EXPECT_EQ(QApplication::focusWidget(), order[0]);
  for (std::size_t i = 1; i < std::size(order); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, order[i]) << "Tab " << i << " reached "
                               << (focus ? focus->objectName().toStdString() : "nothing");
  }
}

TEST_F(Window, FieldsAreNamedByTheButtonBesideThem) {
  const std::pair<FieldOf, const char*> fields[] = {
      {&TForm1::Ahead, "Вперед"},
      {&TForm1::Right, "Вправо"},
      {&TForm1::Loop, "Цикл"},
      {&TForm1::Algo, "Выполнить"},
  };
  for (const auto& [field, caption] : fields) {
    SCOPED_TRACE(caption);
    EXPECT_EQ((Form1.*field)->accessibleName().toStdString(), caption);
  }
}

struct ClientCase {
  int Width;
  int Height;
};

// Each bar is 19 high and stacked from the bottom: at a height of 600 the lower one covers rows
// 581 to 599 and the upper one 562 to 580. The last size is the designed one, so growing back
// after shrinking is covered too.
TEST_F(Window, StatusBarsFollowTheBottomEdgeAndControlsStay) {
  const ClientCase sizes[] = {{800, 600}, {300, 200}, {553, 479}};
  for (const ClientCase& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.Width << "x" << size.Height);
    Form1.resize(size.Width, size.Height);
    EXPECT_EQ(Form1.StatusBar1->geometry(), QRect(0, size.Height - 19, size.Width, 19))
        << Describe(Form1.StatusBar1->geometry());
    EXPECT_EQ(Form1.StatusBar2->geometry(), QRect(0, size.Height - 38, size.Width, 19))
        << Describe(Form1.StatusBar2->geometry());
    EXPECT_EQ(Form1.Image1->geometry(), QRect(8, 8, 400, 400));
    EXPECT_EQ(Form1.Button4->geometry(), QRect(416, 104, 75, 25));
    EXPECT_EQ(Form1.Algo->geometry(), QRect(88, 416, 465, 21));
    // The bars lie over whatever they meet, the image above all, and hide it.
    const QWidget* lower = Form1.childAt(10, size.Height - 10);
    // childAt returns the innermost widget at the point, which may be a child of the bar.
    EXPECT_TRUE(lower == Form1.StatusBar1 || Form1.StatusBar1->isAncestorOf(lower));
    EXPECT_EQ(Form1.childAt(10, size.Height - 29), Form1.StatusBar2);
    // At 300 x 200 this point is (10, 171), which lies inside the image as well. The window colour
    // there shows that the bar paints a background over it.
    EXPECT_EQ(Form1.grab().toImage().pixel(10, size.Height - 29),
              Form1.palette().color(QPalette::Window).rgb());
    // The resize must also reach the object behind the form, since the clear button draws its
    // outline from the client size.
    EXPECT_EQ(Form1.Behaviour().Client().Width, size.Width);
    EXPECT_EQ(Form1.Behaviour().Client().Height, size.Height);
  }
}

TEST_F(Window, OnlyTheLowerStatusBarHasPanelsAndTheSizeGrip) {
  EXPECT_EQ(Form1.StatusBar1->PanelCount(), 5);
  EXPECT_EQ(Form1.StatusBar2->PanelCount(), 0);
  const QList<QSizeGrip*> grips = Form1.findChildren<QSizeGrip*>();
  ASSERT_EQ(grips.size(), 1);
  EXPECT_EQ(grips.front()->parentWidget(), Form1.StatusBar1);
  // The grip's corner is the window's bottom-right corner.
  const QRect grip(grips.front()->mapTo(&Form1, QPoint(0, 0)), grips.front()->size());
  // QRect::right() is left + width - 1, the last column inside, so one is added to compare it with
  // the width; bottom() works alike.
  EXPECT_EQ(grip.right() + 1, Form1.width()) << Describe(grip);
  EXPECT_EQ(grip.bottom() + 1, Form1.height()) << Describe(grip);
}

// The client area is 553 x 479 and the surface 400 x 400, so the outline's right column 552 and
// bottom row 478 fall outside and the corner (399, 399) stays white.
TEST_F(Window, StartsWithTheTurtleAtTheCentreOnAClearedSurface) {
  EXPECT_EQ(ShownPanels(), kStartPanels);
  const QImage painted = Painted();
  ASSERT_EQ(painted.size(), QSize(400, 400));
  // The reset outlines the client area: black along the top row and the left
  // column, white elsewhere, the outline's other sides beyond the surface.
  const std::pair<QPoint, QRgb> pixels[] = {
      {{0, 0}, 0xff000000}, {{399, 0}, 0xff000000},   {{0, 399}, 0xff000000},
      {{1, 1}, 0xffffffff}, {{399, 399}, 0xffffffff}, {{200, 200}, 0xffffffff},
  };
  for (const auto& [at, colour] : pixels) {
    EXPECT_EQ(painted.pixel(at), colour) << at.x() << "," << at.y();
  }
}

TEST_F(Window, ViewSharesTheEngineBufferAndPaintsItAsItIs) {
  const QImage image = Form1.Image1->Image();
  // Compares addresses, not pixels: equality shows that the image wraps the engine's own memory,
  // so a drawing needs no copying step to reach the view.
  EXPECT_EQ(image.constBits(), reinterpret_cast<const uchar*>(Form1.Behaviour().Canvas().Bits()));
  EXPECT_EQ(Painted(), image.convertToFormat(QImage::Format_RGB32));
}

struct ClickCase {
  const char* Name;
  const char* Ahead;
  const char* Right;
  const char* Loop;
  const char* Algo;
  // A pointer to member, because the table is built before a form exists; each test applies it to
  // its own Form1.
  ButtonOf Button;
  // Expected panel texts; null where the value is not the point of the row.
  std::array<const char*, kPanelCount> Panels;
};

// Rows print as their names, in failures and in the test list.
void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << c.Name;
}

class WindowClick : public Window, public testing::WithParamInterface<ClickCase> {};

TEST_P(WindowClick, TypingAndClickingShowsTheResultInTheStatusBar) {
  const ClickCase& c = GetParam();
  TypeFields(c.Ahead, c.Right, c.Loop, c.Algo);
  Click(Form1.*c.Button);
  const auto shown = ShownPanels();
  for (int i = 0; i < kPanelCount; ++i) {
    if (c.Panels[i] != nullptr) {
      EXPECT_EQ(shown[i], c.Panels[i]) << "panel " << i;
    }
  }
}

// Numbers are padded to three places and headings are not reduced to one turn. SquareByCommands
// steps 10 four times and turns right by 90 three times: back at (0, 0) with a heading of -270,
// while four turns by loop give -360. In F[F] the steps reach 10 and then 20, and the row expects
// X= 20 beside the text of the restore.
const ClickCase kClicks[] = {
    {"EmptyStepRefusesForward",
     "",
     "",
     "",
     "",
     &TForm1::Button1,
     {"X=  0", "Y=  0", "D=  0", "Перо опущено", "Не могу идти вперед"}},
    {"EmptyAngleRefusesTurn",
     "",
     "",
     "",
     "",
     &TForm1::Button2,
     {"X=  0", "Y=  0", "D=  0", "Перо опущено", "Не могу повернуться вправо"}},
    {"EmptyFieldsRefuseLoop",
     "",
     "",
     "",
     "",
     &TForm1::Button3,
     {"X=  0", "Y=  0", "D=  0", "Перо опущено", "Не могу выполнить цикл"}},
    {"EmptyStepIgnoresRunSilently",
     "",
     "90",
     "",
     "+",
     &TForm1::Button5,
     {"X=  0", "Y=  0", "D=  0", "Перо опущено", ""}},
    {"Forward",
     "10",
     "",
     "",
     "",
     &TForm1::Button1,
     {"X= 10", "Y=  0", "D=  0", "Перо опущено", ""}},
    {"NegativeAngleTurnsLeft",
     "",
     "-45",
     "",
     "",
     &TForm1::Button2,
     {"X=  0", "Y=  0", "D= 45", "Перо опущено", ""}},
    {"SquareByCommands",
     "10",
     "90",
     "",
     "F+F+F+F",
     &TForm1::Button5,
     {"X=  0", "Y=  0", "D=-270", "Перо опущено", ""}},
    {"SquareByLoop",
     "50",
     "90",
     "4",
     "",
     &TForm1::Button3,
     {nullptr, nullptr, "D=-360", "Перо опущено", ""}},
    {"LoopOfZeroDoesNothing",
     "50",
     "90",
     "0",
     "",
     &TForm1::Button3,
     {"X=  0", "Y=  0", "D=  0", "Перо опущено", ""}},
    {"LoopWithoutAngleIsRefused",
     "50",
     "",
     "4",
     "",
     &TForm1::Button3,
     {"X=  0", "Y=  0", "D=  0", "Перо опущено", "Не могу выполнить цикл"}},
    {"RestoreLeavesItsTextStanding",
     "10",
     "90",
     "",
     "F[F]",
     &TForm1::Button5,
     {"X= 20", "Y=  0", "D=  0", "Перо опущено", "Восстанавливаю состояние"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, WindowClick, testing::ValuesIn(kClicks),
                         [](const testing::TestParamInfo<ClickCase>& info) {
                           // gtest accepts letters, digits and underscores here and needs the
                           // names to be unique within the suite, which limits what Name may hold.
                           return std::string(info.param.Name);
                         });

// The turtle's (0, 0) is pixel (200, 200). Heading 0 runs to the right and positive angles turn
// clockwise, so a step of 10 puts the sides on columns and rows 200 and 210.
TEST_F(Window, SquareIsPaintedOnTheSurface) {
  Type(Form1.Ahead, "10");
  Type(Form1.Right, "90");
  Type(Form1.Algo, "F+F+F+F");
  Click(Form1.Button5);
  const QImage painted = Painted();
  EXPECT_EQ(painted, Form1.Image1->Image().convertToFormat(QImage::Format_RGB32));
  // One pixel on each side of the square right of and below the centre, and
  // its inside.
  const std::pair<QPoint, QRgb> pixels[] = {
      {{205, 200}, 0xff000000}, {{210, 205}, 0xff000000}, {{205, 210}, 0xff000000},
      {{200, 205}, 0xff000000}, {{205, 205}, 0xffffffff}, {{205, 195}, 0xffffffff},
  };
  for (const auto& [at, colour] : pixels) {
    EXPECT_EQ(painted.pixel(at), colour) << at.x() << "," << at.y();
  }
}

// Return (or the keypad's Enter) in the command field runs it as
// "Выполнить" does; in the other fields, and with a modifier, it does not.
TEST_F(Window, ReturnInTheCommandFieldPressesRun) {
  // The keypad's Enter arrives with KeypadModifier set, so that flag must not count as a held
  // modifier, whereas Shift must.
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    FieldOf Field;
    bool Runs;
  } rows[] = {
      {Qt::Key_Return, Qt::NoModifier, &TForm1::Algo, true},
      {Qt::Key_Enter, Qt::KeypadModifier, &TForm1::Algo, true},
      {Qt::Key_Return, Qt::ShiftModifier, &TForm1::Algo, false},
      {Qt::Key_Return, Qt::NoModifier, &TForm1::Ahead, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << (Form1.*row.Field)->objectName().toStdString() << " "
                                    << row.Key << " " << row.Modifiers);
    // The rows share one window, so the turtle goes back to (0, 0) first; otherwise X would add up
    // from row to row.
    Click(Form1.Button4);
    TypeFields("10", "90", "", "F+F");
    int clicks = 0;
    // Counting the signal shows that the key goes through the button itself, not by another path
    // to the same result.
    const QMetaObject::Connection counting =
        QObject::connect(Form1.Button5, &QPushButton::clicked, [&clicks] { ++clicks; });
    QTest::keyClick(Form1.*row.Field, row.Key, row.Modifiers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form1.Busy(); }, 60000));
    // The lambda holds a reference to clicks, which ends with this iteration while the button
    // lives on.
    QObject::disconnect(counting);
    EXPECT_EQ(clicks, row.Runs ? 1 : 0);
    // F+F steps 10 along X, turns by 90 and steps along Y, so a single run leaves X at 10.
    EXPECT_EQ(ShownPanels()[0], row.Runs ? "X= 10" : "X=  0");
    EXPECT_EQ(Form1.AlgoText(), "F+F") << "the key was typed";
  }
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  // Qt drops the filter when this object is destroyed, so a counter may live shorter than its
  // widget.
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int Paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    // False passes the event on; returning true would keep the widget from painting.
    return false;
  }
};

TEST_F(Window, EveryClickRepaintsTheSurface) {
  // A refusal draws nothing, yet the surface is repainted all the same; a
  // click that left the surface stale would never paint it.
  const ButtonOf buttons[] = {&TForm1::Button1, &TForm1::Button2, &TForm1::Button3,
                              &TForm1::Button4, &TForm1::Button5};
  for (ButtonOf button : buttons) {
    SCOPED_TRACE((Form1.*button)->objectName().toStdString());
    PaintCounter counter(Form1.Image1);
    Click(Form1.*button);
    // Paint events come through the event loop and may arrive after the click is finished.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.Paints > 0; }));
  }
}

// The clear uses the client size at the time of the click. The square on rows 200 to 210 therefore
// outlasts the first clear at 300 x 200 and goes with the second at 553 x 479.
TEST_F(Window, ClearWhitensWhatLiesInsideTheCurrentClientArea) {
  Type(Form1.Ahead, "10");
  Type(Form1.Right, "90");
  Type(Form1.Algo, "F+F+F+F");
  Click(Form1.Button5);
  ASSERT_EQ(ShownPanels()[2], "D=-270");

  // Shrunk to 300 x 200 the client area ends above the square's top edge
  // (row 200): the square stays, and the outline's right column (299) and
  // bottom row (199) now lie on the surface.
  Form1.resize(300, 200);
  Click(Form1.Button4);
  EXPECT_EQ(ShownPanels(), kStartPanels);
  // Column 300 and row 200 are the first ones past the outline, so an outline one pixel too large
  // would show there.
  const std::pair<QPoint, QRgb> shrunk[] = {
      {{205, 200}, 0xff000000}, {{299, 50}, 0xff000000}, {{50, 199}, 0xff000000},
      {{150, 150}, 0xffffffff}, {{300, 50}, 0xffffffff}, {{50, 200}, 0xffffffff},
  };
  QImage painted = Painted();
  for (const auto& [at, colour] : shrunk) {
    EXPECT_EQ(painted.pixel(at), colour) << "shrunk " << at.x() << "," << at.y();
  }

  // At the designed size the clear covers the whole surface again.
  Form1.resize(553, 479);
  Click(Form1.Button4);
  painted = Painted();
  const std::pair<QPoint, QRgb> designed[] = {
      {{205, 200}, 0xffffffff}, {{299, 50}, 0xffffffff}, {{50, 199}, 0xffffffff},
      {{0, 50}, 0xff000000},    {{50, 0}, 0xff000000},
  };
  for (const auto& [at, colour] : designed) {
    EXPECT_EQ(painted.pixel(at), colour) << "designed " << at.x() << "," << at.y();
  }
}

// Clicks `button` and closes the error box that the click opens.
SeenBox ClickThroughErrorBox(TForm1& form, QPushButton* button) {
  // The box appears while the click is still being waited for, so the click is passed in as a
  // callback rather than made first. Without a box the result has Shown false.
  return CloseErrorBoxDuring([&] { EXPECT_TRUE(ClickAndWait(form, button)); });
}

struct ErrorCase {
  const char* Name;
  const char* Ahead;
  const char* Right;
  const char* Loop;
  const char* Algo;
  ButtonOf Button;
  const char* Report;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.Name;
}

class WindowErrorReport : public Window, public testing::WithParamInterface<ErrorCase> {};

TEST_P(WindowErrorReport, ShowsTheErrorInABoxAndGoesOn) {
  const ErrorCase& c = GetParam();
  TypeFields(c.Ahead, c.Right, c.Loop, c.Algo);
  const SeenBox box = ClickThroughErrorBox(Form1, Form1.*c.Button);
  ASSERT_TRUE(box.Shown) << "no error box";
  EXPECT_EQ(box.Caption, "Cherepakha");
  EXPECT_EQ(box.Text, c.Report);
  EXPECT_EQ(box.Icon, QMessageBox::Critical);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // The window goes on: the next click works as usual.
  Click(Form1.Button4);
  Type(Form1.Ahead, "10");
  Click(Form1.Button1);
  EXPECT_EQ(ShownPanels()[0], "X= 10");
}

// More saves than the turtle has room for.
const std::string kTooManySaves(1001, '[');

// 1e400 lies beyond the largest double, about 1.8e308, so reading the field overflows with either
// sign. The last row keeps a pointer into kTooManySaves, so that string has to be defined above
// the table and live as long.
const ErrorCase kErrors[] = {
    {"StepOverflowsOnForward", "1e400", "", "", "", &TForm1::Button1, "Floating point overflow."},
    {"AngleOverflowsOnTurn", "", "-1e400", "", "", &TForm1::Button2, "Floating point overflow."},
    {"StepOverflowsInLoop", "1e400", "90", "1", "", &TForm1::Button3, "Floating point overflow."},
    {"StepOverflowsOnRun", "1e400", "90", "", "F", &TForm1::Button5, "Floating point overflow."},
    {"TooManySavedStates", "10", "90", "", kTooManySaves.c_str(), &TForm1::Button5,
     "Слишком много сохраненных состояний."},
};

INSTANTIATE_TEST_SUITE_P(Rows, WindowErrorReport, testing::ValuesIn(kErrors),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                           return std::string(info.param.Name);
                         });

TEST_F(Window, NoBoxWhenTheClickSucceeds) {
  Type(Form1.Ahead, "10");
  const SeenBox box = ClickThroughErrorBox(Form1, Form1.Button1);
  EXPECT_FALSE(box.Shown);
  EXPECT_EQ(ShownPanels()[0], "X= 10");
}

struct LongTextCase {
  const char* Name;
  FieldOf Field;
  QString Pasted;
  ButtonOf Button;
  int Panel;
  const char* Shown;
};

TEST_F(Window, FieldsTakePastedTextsWholeAndRunThem) {
  // A million single steps along the heading 0 walk exactly one pixel each; a
  // field cut at a line edit's usual 32767 characters would stop at 32767.
  const LongTextCase cases[] = {
      {"Algo", &TForm1::Algo, QString(1'000'000, QLatin1Char('F')), &TForm1::Button5, 0,
       "X=1000000"},
      {"Ahead", &TForm1::Ahead, QString(99'998, QLatin1Char(' ')) + "10", &TForm1::Button1, 0,
       "X= 10"},
      {"Right", &TForm1::Right, QString(99'997, QLatin1Char(' ')) + "-45", &TForm1::Button2, 2,
       "D= 45"},
      {"Loop", &TForm1::Loop, QString(99'999, QLatin1Char(' ')) + "1", &TForm1::Button3, 2,
       "D=-90"},
  };
  // The padded rows hold 100000 characters with the digits at the very end, so a field that cut
  // its text would be left with spaces.
  for (const LongTextCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Click(Form1.Button4);
    // A million steps need step 1 and angle 0 to end at X=1000000. The other cases use 10 and 90,
    // so one pass of the loop gives D=-90.
    Type(Form1.Ahead, c.Field == &TForm1::Algo ? "1" : "10");
    Type(Form1.Right, c.Field == &TForm1::Algo ? "0" : "90");
    CommandField* field = Form1.*c.Field;
    field->Clear();
    QApplication::clipboard()->setText(c.Pasted);
    field->Paste();
    EXPECT_EQ(field->Text(), c.Pasted.toStdString());
    Click(Form1.*c.Button);
    EXPECT_EQ(ShownPanels()[static_cast<std::size_t>(c.Panel)], c.Shown);
    field->Clear();
  }
}

}  // namespace
}  // namespace cherepakha

namespace cherepakha {
namespace {

enum class CancelBy { EscapeKey, CancelButton };

class WindowLongClick : public Window, public testing::WithParamInterface<CancelBy> {};

TEST_P(WindowLongClick, OffersACancelThatKeepsWhatWasDone) {
  Type(Form1.Ahead, "1");
  Type(Form1.Right, "1");
  // The largest 32-bit signed integer: so many repetitions that the loop is still running when the
  // checks and the cancel arrive.
  Type(Form1.Loop, "2147483647");
  // Not Click(), which would wait for the work to end.
  QTest::mouseClick(Form1.Button3, Qt::LeftButton);
  ASSERT_TRUE(Form1.Busy());
  QTest::keyClicks(Form1.Ahead, "9");
  EXPECT_EQ(Form1.Ahead->Text(), "1") << "a field takes no input meanwhile";
  EXPECT_FALSE(Form1.Button4->isEnabled());
  EXPECT_EQ(ShownPanels(), kStartPanels) << "nothing is shown before the work ends";

  // The progress dialog may appear some time after the work starts, so both its existence and its
  // visibility are polled.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Form1.Progress() && Form1.Progress()->isVisible(); }, 20000));
  QProgressDialog* progress = Form1.Progress();
  if (GetParam() == CancelBy::EscapeKey) {
    progress->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(progress));
    QTest::keyClick(progress, Qt::Key_Escape);
  } else {
    QPushButton* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text().toStdString(), "Отмена");
    QTest::mouseClick(cancel, Qt::LeftButton);
  }
  // The work may stop later than the key press or click returns, so its end is awaited.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Form1.Busy(); }, 20000));

  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a cancel is no error";
  EXPECT_TRUE(Form1.Button4->isEnabled());
  // Each repetition turned one degree right, so the heading counts them.
  const double heading = Form1.Behaviour().Engine().State().D;
  // Strictly between the bounds: at least one repetition ran and not all of them did. Stopped
  // after 5000 repetitions, the heading would be -5000.
  EXPECT_LT(heading, 0);
  EXPECT_GT(heading, -2147483647.0) << "the loop was cut short";
  EXPECT_EQ(ShownPanels()[2], "D=" + FormatNumber(heading));
  EXPECT_EQ(ShownPanels()[4], "");

  Type(Form1.Right, "0.5");
  Click(Form1.Button2);
  // An exact comparison holds here: the heading is a whole number below 2^31 in size, so a double
  // takes heading - 0.5 without rounding.
  EXPECT_EQ(Form1.Behaviour().Engine().State().D, heading - 0.5) << "input is taken again";
}

INSTANTIATE_TEST_SUITE_P(Cancel, WindowLongClick,
                         testing::Values(CancelBy::EscapeKey, CancelBy::CancelButton));

}  // namespace
}  // namespace cherepakha
