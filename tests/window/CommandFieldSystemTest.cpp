// The command field showing an L-system, driven by keys as a person drives
// it: what only the widget shows (scrolling, the clipboard, the error box,
// the screen reader's offsets) on expansions far too long to build.
#include <string>

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "CommandField.h"
#include "DropOnField.h"
#include "ExpansionText.h"
#include "FieldAccessible.h"
#include "ModalDialog.h"
#include "OffscreenApplication.h"
#include "SelectionMimeData.h"
#include "Unit1.h"

namespace cherepakha {
namespace {

[[maybe_unused]] const bool kApplication = UseOffscreenApplication();

const LSystem kDragon{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}};
// 4 294 967 294 commands, and over a trillion.
const LSystemExpansion kDragon30{kDragon, 30};
const LSystemExpansion kDragon40{kDragon, 40};

// The expansion's bytes [from, to), read by position as a reference.
std::string Expansion(const LSystemExpansion& system, uint64_t from, uint64_t to) {
  std::string bytes(to - from, '\0');
  ExpansionText(system).Read(from, bytes);
  return bytes;
}

class SystemInItsWindow : public testing::Test {
 protected:
  void SetUp() override {
    Form1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form1));
    Widget.setFocus();
  }

  TForm1 Form1;
  CommandField& Widget = *Form1.Algo;
};

TEST_F(SystemInItsWindow, KeysWalkTheDragonOf30RoundsAsText) {
  Widget.SetText("F+F");
  Widget.SetSystem(kDragon30);
  ASSERT_NE(Widget.System(), nullptr);
  const size_t size = Widget.Model().Size();
  ASSERT_EQ(size, 4'294'967'294u);
  // The end is shown, the cursor there, as after a paste.
  EXPECT_EQ(Widget.Model().Cursor(), size);
  EXPECT_GT(Widget.FirstVisible(), size - 200);
  EXPECT_LE(Widget.XOfByte(size), Widget.TextRect().right());

  QTest::keyClick(&Widget, Qt::Key_Home);
  EXPECT_EQ(Widget.FirstVisible(), 0u);
  QTest::keyClick(&Widget, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(Widget.Model().Cursor(), 2u) << "FX is the first word";
  QTest::keyClick(&Widget, Qt::Key_End);
  for (int i = 0; i < 40; ++i) QTest::keyClick(&Widget, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(Widget.Model().SelectionStart(), size - 40);
  QTest::keyClick(&Widget, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), Expansion(kDragon30, size - 40, size));
  // A click lands on what is shown there.
  QTest::keyClick(&Widget, Qt::Key_Home);
  QTest::mouseClick(&Widget, Qt::LeftButton, Qt::NoModifier, QPoint(Widget.XOfByte(7), 10));
  EXPECT_EQ(Widget.Model().Cursor(), 7u);

  // Ctrl+Z gives back the text, Ctrl+Shift+Z the system.
  QTest::keyClick(&Widget, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Widget.System(), nullptr);
  EXPECT_EQ(Widget.Text(), "F+F");
  EXPECT_EQ(Widget.Model().Cursor(), 3u);
  QTest::keyClick(&Widget, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_NE(Widget.System(), nullptr);
  EXPECT_EQ(*Widget.System(), kDragon30);
  EXPECT_EQ(Widget.Model().Cursor(), size);
}

TEST_F(SystemInItsWindow, TypingIntoASmallSystemMakesItTextAndUndoShowsItAgain) {
  const LSystemExpansion dragon4{kDragon, 4};
  Widget.SetSystem(dragon4);
  const std::string expansion = Expansion(dragon4, 0, Widget.Model().Size());
  QTest::keyClick(&Widget, Qt::Key_Home);
  QTest::keyClicks(&Widget, "[]");
  EXPECT_EQ(Widget.System(), nullptr);
  EXPECT_EQ(Widget.Text(), "[]" + expansion);
  QTest::keyClick(&Widget, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Widget.Text(), expansion);
  EXPECT_EQ(Widget.System(), nullptr) << "first the typing, then the system";
  QTest::keyClick(&Widget, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_NE(Widget.System(), nullptr);
  EXPECT_EQ(Widget.Model().Cursor(), 0u) << "the cursor stays where it was";
}

// Keys that edit, each refused on the dragon of 40 rounds with the box that
// says why and what to do; nothing changes.
TEST_F(SystemInItsWindow, EditsOfASystemTooLongForTextAreRefused) {
  struct Row {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
  };
  const Row rows[] = {
      {"typing", Qt::Key_F, Qt::ShiftModifier},
      {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
      {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier},
      {"Ctrl+Shift+Backspace", Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier},
      {"Delete", Qt::Key_Delete, Qt::NoModifier},
      {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
      {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
  };
  Widget.SetSystem(kDragon40);
  Widget.SetCursor(1000);
  Widget.SetCursor(990, Selecting::Yes);
  for (const Row& row : rows) {
    QApplication::clipboard()->setText(QStringLiteral("clipboard"));
    const SeenBox box = CloseErrorBoxDuring([&] { QTest::keyClick(&Widget, row.Key, row.Modifiers); });
    EXPECT_TRUE(box.Shown) << row.Name;
    EXPECT_EQ(box.Caption, "Cherepakha") << row.Name;
    EXPECT_EQ(box.Text,
              "Команд в L-системе больше 268 435 456: столько не поместится в поле как текст. "
              "Измените систему (Ctrl+L) или сохраните команды в файл.")
        << row.Name;
    EXPECT_NE(Widget.System(), nullptr) << row.Name;
    EXPECT_EQ(Widget.Model().Cursor(), 990u) << row.Name;
    EXPECT_EQ(Widget.Model().Anchor(), 1000u) << row.Name;
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "clipboard") << row.Name;
  }
  // An input method's commit that replaces the character before the cursor
  // (a dead key) selects it first; refused, the selection is as it was.
  QInputMethodEvent replace;
  replace.setCommitString(QStringLiteral("é"), -1, 1);
  const SeenBox replaced = CloseErrorBoxDuring([&] { QApplication::sendEvent(&Widget, &replace); });
  EXPECT_TRUE(replaced.Shown);
  EXPECT_NE(Widget.System(), nullptr);
  EXPECT_EQ(Widget.Model().Cursor(), 990u);
  EXPECT_EQ(Widget.Model().Anchor(), 1000u);
  // Home and End stay edits of nothing: no box.
  const SeenBox none = CloseErrorBoxDuring([&] { QTest::keyClick(&Widget, Qt::Key_End); });
  EXPECT_FALSE(none.Shown);
}

// A system of more than a mebibyte becomes text as the window's long work,
// on a thread of its own, and the edit lands once it is built. Meanwhile
// the field shows the system and takes no input, and the window refuses
// other long work, as during a click.
TEST_F(SystemInItsWindow, ALongEditIsTheWindowsLongWork) {
  // F=FF: 2^22 bytes, all F.
  const LSystemExpansion doubling{{"F", {{'F', "FF"}}}, 22};
  Form1.Ahead->SetSystem(doubling);
  Widget.SetText("old");
  Widget.SetSystem(doubling);
  const size_t size = Widget.Model().Size();
  ASSERT_EQ(size, size_t{1} << 22);
  QTest::keyClick(&Widget, Qt::Key_Home);
  Widget.SetCursor(3, Selecting::Yes);

  QTest::keyClick(&Widget, Qt::Key_BracketLeft);
  EXPECT_TRUE(Form1.Busy()) << "built in place";
  EXPECT_FALSE(Form1.Button5->isEnabled());
  EXPECT_TRUE(Widget.Model().ReadOnly());
  // Refused meanwhile: more keys, a paste, another field's long edit.
  QTest::keyClick(&Widget, Qt::Key_BracketRight);
  QApplication::clipboard()->setText(QStringLiteral("+"));
  QTest::keyClick(&Widget, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(Form1.Ahead, Qt::Key_Plus);
  EXPECT_NE(Widget.System(), nullptr);
  EXPECT_EQ(Widget.Model().Anchor(), 0u);
  EXPECT_EQ(Widget.Model().Cursor(), 3u);
  EXPECT_EQ(Widget.Model().Slice(0, 4), "FFFF") << "the system is shown meanwhile";

  ASSERT_TRUE(QTest::qWaitFor([&] { return !Form1.Busy(); }, 60000));
  EXPECT_EQ(Widget.System(), nullptr);
  EXPECT_EQ(Widget.Model().Size(), size - 2);
  EXPECT_EQ(Widget.Model().Slice(0, 3), "[FF");
  EXPECT_EQ(Widget.Model().Cursor(), 1u);
  EXPECT_FALSE(Widget.Model().ReadOnly());
  EXPECT_TRUE(Widget.hasFocus());
  EXPECT_NE(Form1.Ahead->System(), nullptr) << "refused while the other worked";
  EXPECT_EQ(Form1.Ahead->Model().Size(), size);

  // Undone as an edit made in place: the typing, the system, the text.
  QTest::keyClick(&Widget, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Widget.Model().Size(), size);
  EXPECT_EQ(Widget.System(), nullptr);
  QTest::keyClick(&Widget, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_NE(Widget.System(), nullptr);
  EXPECT_EQ(*Widget.System(), doubling);
  QTest::keyClick(&Widget, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Widget.Text(), "old");
}

// Cancelling the long work of an edit leaves the field as it was: the
// system, the selection and the history, with no error box. The cancel is
// the window's, as its progress dialog's button gives it; a machine that
// builds the text before the cancel arrives lands the edit whole instead,
// so that is tried again.
TEST_F(SystemInItsWindow, ALongEditCancelledChangesNothing) {
  // F=FF: 2^28 bytes, the most that becomes text.
  const LSystemExpansion doubling{{"F", {{'F', "FF"}}}, 28};
  Widget.SetText("old");
  Widget.SetSystem(doubling);
  ASSERT_EQ(Widget.Model().Size(), kMaxSystemTextBytes);
  bool cancelled = false;
  for (int attempt = 0; attempt < 3 && !cancelled; ++attempt) {
    Widget.SetCursor(10);
    Widget.SetCursor(5, Selecting::Yes);
    const bool couldRedo = Widget.Model().CanRedo();
    QTest::keyClick(&Widget, Qt::Key_Plus);
    ASSERT_TRUE(Form1.Busy());
    Form1.Work().Cancel();
    const SeenBox box = CloseErrorBoxDuring(
        [&] { ASSERT_TRUE(QTest::qWaitFor([&] { return !Form1.Busy(); }, 60000)); });
    EXPECT_FALSE(box.Shown) << box.Text;
    if (Widget.System() == nullptr) {
      // Landed whole: the typing and the text are undone.
      EXPECT_EQ(Widget.Model().Slice(0, 6), "FFFFF+");
      QTest::keyClick(&Widget, Qt::Key_Z, Qt::ControlModifier);
      QTest::keyClick(&Widget, Qt::Key_Z, Qt::ControlModifier);
      ASSERT_NE(Widget.System(), nullptr);
      continue;
    }
    cancelled = true;
    EXPECT_EQ(*Widget.System(), doubling);
    EXPECT_EQ(Widget.Model().Cursor(), 5u);
    EXPECT_EQ(Widget.Model().Anchor(), 10u);
    EXPECT_FALSE(Widget.Model().ReadOnly());
    EXPECT_EQ(Widget.Model().CanRedo(), couldRedo);
  }
  EXPECT_TRUE(cancelled);
  QTest::keyClick(&Widget, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Widget.Text(), "old") << "the history is as it was";
}

TEST_F(SystemInItsWindow, CopyingMoreThanTheLimitIsRefused) {
  Widget.SetSystem(kDragon30);
  QApplication::clipboard()->setText(QStringLiteral("clipboard"));
  QTest::keyClick(&Widget, Qt::Key_A, Qt::ControlModifier);
  const SeenBox box =
      CloseErrorBoxDuring([&] { QTest::keyClick(&Widget, Qt::Key_C, Qt::ControlModifier); });
  EXPECT_TRUE(box.Shown);
  EXPECT_EQ(box.Text.rfind("Выделено больше 268 435 456 команд L-системы", 0), 0u) << box.Text;
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "clipboard");
  EXPECT_EQ(Widget.Model().SelectionEnd() - Widget.Model().SelectionStart(),
            Widget.Model().Size())
      << "the selection stays";

  // The X11 selection is never handed such a stretch, not even when kept.
  SelectionMimeData selection(&Widget, &Widget.Model());
  EXPECT_TRUE(selection.text().isEmpty());
  selection.Keep();
  EXPECT_TRUE(selection.text().isEmpty());
}

// Text dropped on a system goes in once the drop has returned, and its
// refusal's box comes then too, not while the drag's source waits.
TEST_F(SystemInItsWindow, TextDroppedOnASystemGoesInAfterTheDrop) {
  const LSystemExpansion dragon2{kDragon, 2};
  Widget.SetSystem(dragon2);
  QMimeData mime;
  mime.setText(QStringLiteral("[F]"));
  Drop(Widget, &mime, Widget.XOfByte(2));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Widget.System() == nullptr; }));
  EXPECT_EQ(Widget.Text(), "FX[F]+YF++-FX-YF+");

  Widget.SetSystem(kDragon40);
  bool dropReturned = false;
  bool boxAfterDrop = false;
  HandleModalDuring<QMessageBox>(
      [&] {
        Drop(Widget, &mime, Widget.XOfByte(Widget.FirstVisible() + 2));
        dropReturned = true;
      },
      [&](QMessageBox& box) {
        boxAfterDrop = dropReturned;
        box.done(QMessageBox::Ok);
      },
      5000);
  EXPECT_TRUE(boxAfterDrop);
  EXPECT_NE(Widget.System(), nullptr);
}

TEST(SystemField, ScreenReadersReadItWithoutWalkingIt) {
  FieldAccessible::Install();
  CommandField widget;
  widget.resize(465, 21);
  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  widget.SetSystem(kDragon30);
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&widget)->textInterface();
  // Qt's offsets stop at INT_MAX.
  EXPECT_EQ(text->characterCount(), INT_MAX);
  EXPECT_EQ(text->text(0, 6).toStdString(), "FX+YF+");
  EXPECT_LE(QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Value).size(), 65536);

  // Not all ASCII: offsets are bytes, each at a character's start. "ж" is
  // two bytes, and X doubles each round.
  widget.SetSystem({{"Xж", {{'X', "XжX"}}}, 30});
  ASSERT_EQ(text->characterCount(), INT_MAX);
  EXPECT_EQ(text->text(0, 4).toStdString(), "XжX");
  text->setCursorPosition(2);
  EXPECT_EQ(widget.Model().Cursor(), 1u) << "inside 'ж': its start";
}

}  // namespace
}  // namespace cherepakha
