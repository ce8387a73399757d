/*
 * Sends keys, mouse events, drops, input-method events and accessibility calls to a CommandField,
 * then checks the text, cursor, selection and clipboard they leave. Most tests run on a field
 * standing alone; those about dropped files and running out of memory use the whole TForm1, and
 * the last one follows the field's bytes through a click on the form's button. Positions read from
 * the model are UTF-8 byte offsets, while those asked through Qt's input-method and accessibility
 * interfaces are UTF-16 units, so the same place can have two numbers. Work that finishes after an
 * event has returned is awaited with qWaitFor, which keeps the event loop running.
 */
#include "CommandField.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "ClickAndWait.h"
#include "DropOnField.h"
#include "FieldAccessible.h"
#include "ModalDialog.h"
#include "OffscreenApplication.h"
#include "Sanitized.h"
#include "SelectionMimeData.h"
#include "Unit1.h"

namespace cherepakha {
namespace {

// Nothing reads the value. The call is made for its effect during static initialisation, which
// comes before any test body and so before any widget is built.
[[maybe_unused]] const bool kApplication = UseOffscreenApplication();

// Each test gets a fresh field. The fixed font size and width decide how many characters fit, and
// the scrolling tests below rest on that.
class Field : public testing::Test {
 protected:
  void SetUp() override {
    // The window installs it for its fields; this field stands alone.
    FieldAccessible::Install();
    QFont font = QApplication::font();
    font.setPointSize(8);
    Widget.setFont(font);
    Widget.resize(465, 21);
    Widget.show();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test sends events to a
    // field that never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Widget));
  }

  CommandField Widget;
};

// One row of the shortcut table. The clipboard holds "жF" before the key in every row, so a row
// expecting "жF" afterwards says that the key left the clipboard alone.
struct ClipboardCase {
  const char* Name;
  const char* Start;  // the text, cursor at its end
  int SelectLeft;     // characters selected leftwards with Shift+Left
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  const char* Text;       // the field afterwards
  const char* Clipboard;  // the clipboard afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ClipboardCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ClipboardCase& c, std::ostream* os) {
  *os << c.Name;
}

class FieldClipboard : public Field, public testing::WithParamInterface<ClipboardCase> {};

// For CtrlVPastesOverSelection, two presses of Shift+Left from the end of "F+F" select "+F", and
// Ctrl+V puts "жF" in its place, giving "FжF".
TEST_P(FieldClipboard, ShortcutActsOnSelectionAndClipboard) {
  const ClipboardCase& c = GetParam();
  // The clipboard belongs to the application and outlasts a test, so each row sets it anew.
  QApplication::clipboard()->setText(QStringLiteral("жF"));
  Widget.SetText(c.Start);
  // The count is in characters, not bytes: one press over "F+ж" selects the whole two-byte letter.
  for (int i = 0; i < c.SelectLeft; ++i) QTest::keyClick(&Widget, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(&Widget, c.Key, c.Modifiers);
  EXPECT_EQ(Widget.Text(), c.Text);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.Clipboard);
}

const ClipboardCase kClipboardCases[] = {
    {"CtrlCCopies", "F+F", 2, Qt::Key_C, Qt::ControlModifier, "F+F", "+F"},
    {"CtrlInsertCopies", "F+ж", 1, Qt::Key_Insert, Qt::ControlModifier, "F+ж", "ж"},
    {"CopyWithoutSelectionKeepsClipboard", "F+F", 0, Qt::Key_C, Qt::ControlModifier, "F+F", "жF"},
    {"CtrlXCuts", "F+F", 2, Qt::Key_X, Qt::ControlModifier, "F", "+F"},
    {"ShiftDeleteCuts", "F+F", 1, Qt::Key_Delete, Qt::ShiftModifier, "F+", "F"},
    {"CtrlVPastesAtCursor", "F+", 0, Qt::Key_V, Qt::ControlModifier, "F+жF", "жF"},
    {"CtrlVPastesOverSelection", "F+F", 2, Qt::Key_V, Qt::ControlModifier, "FжF", "жF"},
    {"ShiftInsertPastes", "-", 0, Qt::Key_Insert, Qt::ShiftModifier, "-жF", "жF"},
};

// The row's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, FieldClipboard, testing::ValuesIn(kClipboardCases),
                         [](const testing::TestParamInfo<ClipboardCase>& info) {
                           return std::string(info.param.Name);
                         });

TEST_F(Field, PasteIsUndoneAndRedoneByKeys) {
  Widget.SetText("F+");
  QApplication::clipboard()->setText(QStringLiteral("[F]"));
  QTest::keyClick(&Widget, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Widget.Text(), "F+[F]");
  QTest::keyClick(&Widget, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Widget.Text(), "F+");
  QTest::keyClick(&Widget, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Widget.Text(), "F+[F]");
  // Undone once more so that Ctrl+Y has something to redo; the redo above went through
  // Ctrl+Shift+Z.
  QTest::keyClick(&Widget, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(&Widget, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Widget.Text(), "F+[F]");
}

TEST_F(Field, X11SelectionFollowsTheFieldUntilKeptThenOutlivesIt) {
  // The offscreen platform has no X11 selection, so the selection's data is
  // driven directly, as the field drives it under X11.
  Widget.SetText("F+[F]-F");
  // Three characters leftwards from the end of "F+[F]-F" are "]-F".
  for (int i = 0; i < 3; ++i) QTest::keyClick(&Widget, Qt::Key_Left, Qt::ShiftModifier);
  SelectionMimeData selection(&Widget, &Widget.Model());
  EXPECT_EQ(selection.text().toStdString(), "]-F");
  QTest::keyClick(&Widget, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(selection.text().toStdString(), "F]-F") << "read live while it follows";
  EXPECT_TRUE(selection.Follows(&Widget));

  selection.Keep();
  EXPECT_FALSE(selection.Follows(&Widget));
  // End drops the field's selection and Backspace then removes the last F, so both the selection
  // and the text under it have changed when the kept copy is read.
  QTest::keyClick(&Widget, Qt::Key_End);
  QTest::keyClick(&Widget, Qt::Key_Backspace);
  EXPECT_EQ(Widget.Text(), "F+[F]-");
  EXPECT_EQ(selection.text().toStdString(), "F]-F") << "kept, it outlives the field's selection";
}

TEST_F(Field, DroppedTextGoesWhereItIsDropped) {
  Widget.SetText("FFFF");
  QMimeData mime;
  mime.setText(QStringLiteral("+"));
  // The drop lands on the boundary after the second F. The cursor ends behind the inserted byte,
  // at 2 + 1 = 3.
  Drop(Widget, &mime, Widget.XOfByte(2));
  EXPECT_EQ(Widget.Text(), "FF+FF");
  EXPECT_EQ(Widget.Model().Cursor(), 3u);
}

TEST_F(Field, InputMethodCommitsAndShowsItsComposition) {
  Widget.SetText("F+");
  // The first argument is the preedit string, shown while composing. No commit string is set, so
  // the model's text must stay as it was.
  QInputMethodEvent compose(QStringLiteral("ё"), {});
  QApplication::sendEvent(&Widget, &compose);
  EXPECT_EQ(Widget.Text(), "F+") << "a composition is not text yet";
  EXPECT_EQ(Widget.inputMethodQuery(Qt::ImSurroundingText).toString().toStdString(), "F+");
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("ё"));
  QApplication::sendEvent(&Widget, &commit);
  EXPECT_EQ(Widget.Text(), "F+ё");
  // Three UTF-16 units, although "F+ё" is four bytes long: the answer to Qt must be converted from
  // the model's byte offset.
  EXPECT_EQ(Widget.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
  // A dead key: the accent replaces the character before the cursor.
  QInputMethodEvent replace;
  // The replacement starts one unit before the cursor and covers one unit, so "ё" goes and "é"
  // takes its place.
  replace.setCommitString(QStringLiteral("é"), -1, 1);
  QApplication::sendEvent(&Widget, &replace);
  EXPECT_EQ(Widget.Text(), "F+é");
}

// An input method may ask for the surrounding text at any key, so the answer is bounded at 1024
// units however long the text is.
TEST_F(Field, InputMethodSeesOnlyTheTextAroundTheCursor) {
  Widget.SetText(std::string(1'000'000, 'F'));
  const QString surrounding = Widget.inputMethodQuery(Qt::ImSurroundingText).toString();
  EXPECT_GT(surrounding.size(), 0);
  EXPECT_LE(surrounding.size(), 1024);
  // The position counts from the start of the returned piece, not of the whole text. With the
  // cursor at the text's end it equals the piece's length, not 1,000,000.
  EXPECT_EQ(Widget.inputMethodQuery(Qt::ImCursorPosition).toInt(), surrounding.size());
}

TEST_F(Field, ContextMenuOffersTheEditsInRussian) {
  Widget.SetText("F+F");
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), Widget.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&Widget, &event);
  // The menu is looked up as a child of the field by its object name, so renaming that object
  // breaks this test.
  auto* menu = Widget.findChild<QMenu*>(QStringLiteral("CommandFieldMenu"));
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> captions;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    // An action's text may carry its shortcut after a tab and an ampersand marking the mnemonic.
    // Both are cut off, leaving the bare caption.
    captions.push_back(action->text().section(u'\t', 0, 0).remove(u'&').toStdString());
  }
  const std::vector<std::string> expected = {"Отменить", "Повторить", "Вырезать",    "Копировать",
                                             "Вставить", "Удалить",   "Выделить всё"};
  EXPECT_EQ(captions, expected);
  // The shortcut dropped from the captions above is checked here, on the last entry. The order of
  // the menu matters: the first entry must be undo and the last select all.
  const QAction* selectAll = menu->actions().back();
  EXPECT_TRUE(selectAll->text().endsWith(
      QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText)))
      << selectAll->text().toStdString();
  menu->actions().back()->trigger();
  EXPECT_EQ(Widget.Model().SelectionEnd() - Widget.Model().SelectionStart(), 3u);
  // Selecting all is not an edit, so undo goes back past it to the SetText call and leaves the
  // field empty.
  menu->actions().front()->trigger();
  EXPECT_EQ(Widget.Text(), "") << "undo of the text set";
  menu->close();
}

// The text is 1,000,001 bytes, each one character, so byte offsets and character counts agree
// here. How many characters fit depends on glyph widths, hence bounds rather than exact numbers.
TEST_F(Field, LongTextScrollsByItsVisibleCharacters) {
  Widget.SetText(std::string(1'000'000, 'F') + "+");
  const QRect line = Widget.TextRect();
  const size_t end = Widget.Model().Size();
  EXPECT_GT(Widget.FirstVisible(), end - 200) << "the end is shown, not the start";
  EXPECT_LE(Widget.XOfByte(end), line.right());
  QTest::keyClick(&Widget, Qt::Key_Home);
  EXPECT_EQ(Widget.FirstVisible(), 0u);
  QTest::keyClick(&Widget, Qt::Key_End);
  // Removes the "+" at the end, which leaves exactly the million F's.
  QTest::keyClick(&Widget, Qt::Key_Backspace);
  EXPECT_EQ(Widget.Model().Size(), 1'000'000u);
  // Clicking at the right edge puts the cursor on a shown character.
  QTest::keyClick(&Widget, Qt::Key_Home);
  QTest::mouseClick(&Widget, Qt::LeftButton, Qt::NoModifier, QPoint(line.right() - 1, 10));
  EXPECT_GT(Widget.Model().Cursor(), 10u);
  EXPECT_LT(Widget.Model().Cursor(), 400u);
}

TEST_F(Field, DragPastTheLeftEdgeScrollsACharacterAMoveAndSelects) {
  Widget.SetText(std::string(100'000, 'F'));
  const size_t first = Widget.FirstVisible();
  ASSERT_GT(first, 0u);
  QTest::mousePress(&Widget, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
  // The press sets the anchor, and it must stay there while the moves carry the cursor away.
  const size_t anchor = Widget.Model().Cursor();
  for (int i = 0; i < 3; ++i) {
    // A move event names no button as its cause; the held left button goes in the separate set of
    // buttons, which is what makes it a drag. The x of -5 lies left of the widget.
    QMouseEvent move(QEvent::MouseMove, QPointF(-5, 10), Widget.mapToGlobal(QPointF(-5, 10)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Widget, &move);
  }
  QTest::mouseRelease(&Widget, Qt::LeftButton, Qt::NoModifier, QPoint(-5, 10));
  // Three moves scroll three characters, one byte each, and the cursor goes along with the first
  // visible character.
  EXPECT_EQ(Widget.FirstVisible(), first - 3);
  EXPECT_EQ(Widget.Model().Cursor(), first - 3);
  EXPECT_EQ(Widget.Model().Anchor(), anchor);
}

TEST_F(Field, ScreenReadersGetAnEditableTextInCharacters) {
  Widget.setAccessibleName(QStringLiteral("Выполнить"));
  Widget.SetText("F+жF😀F");
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&Widget);
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->role(), QAccessible::EditableText);
  EXPECT_EQ(access->text(QAccessible::Name).toStdString(), "Выполнить");
  QAccessibleTextInterface* text = access->textInterface();
  ASSERT_NE(text, nullptr);
  // UTF-16 offsets: the emoji counts two.
  EXPECT_EQ(text->characterCount(), 7);
  EXPECT_EQ(text->cursorPosition(), 7);
  EXPECT_EQ(text->text(2, 6).toStdString(), "жF😀");
  // Units 1 to 3 cover "+ж". In bytes that is 1 to 4.
  text->setSelection(0, 1, 3);
  EXPECT_EQ(Widget.Model().SelectionStart(), 1u);
  EXPECT_EQ(Widget.Model().SelectionEnd(), 4u) << "bytes: 'ж' is two";
  QAccessibleEditableTextInterface* editable = access->editableTextInterface();
  ASSERT_NE(editable, nullptr);
  // Units 6 to 7 are the last F: F, +, ж and F take 0 to 3, and the emoji takes 4 and 5.
  editable->replaceText(6, 7, QStringLiteral("[F]"));
  EXPECT_EQ(Widget.Text(), "F+жF😀[F]");
  editable->deleteText(0, 2);
  EXPECT_EQ(Widget.Text(), "жF😀[F]");
}

// The "+" stands at offset 10,000,000 and the "-" right after it, so the last three units are
// "F+-". The value is held to 65,536 units, and it must end with the text's end because the cursor
// stands there.
TEST_F(Field, ScreenReadersGetPartsOfALongTextWithoutTheWhole) {
  Widget.SetText(std::string(10'000'000, 'F') + "+-");
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&Widget)->textInterface();
  EXPECT_EQ(text->characterCount(), 10'000'002);
  EXPECT_EQ(text->text(9'999'999, 10'000'002).toStdString(), "F+-");
  const QString value = QAccessible::queryAccessibleInterface(&Widget)->text(QAccessible::Value);
  EXPECT_LE(value.size(), 65536) << "the value is the shown part, not the text";
  EXPECT_TRUE(value.endsWith(QStringLiteral("F+-")));
}

// The field in the window, which opens the files dropped on the field and
// shows the field's failures.
class FieldInItsWindow : public testing::Test {
 protected:
  void SetUp() override {
    Form1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form1));
  }

  TForm1 Form1;
  // Bound to the form's own field, so Form1 must stay declared above it: members are initialised
  // in the order of declaration.
  CommandField& Widget = *Form1.Algo;
};

TEST_F(FieldInItsWindow, DroppedFileReplacesTheTextAndUndoBringsItBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath(QStringLiteral("dragon.txt")).toStdString();
  const std::string content = "F+F-[жF]\n" + std::string(300000, 'F');
  // Binary mode keeps the newline a single byte on every platform. The unnamed stream is closed at
  // the end of this statement, so the file is complete before it is dropped.
  std::ofstream(path, std::ios::binary) << content;
  Widget.SetText("old");
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  Drop(Widget, &mime, 5);
  // Opened once the drop has returned.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Widget.Text() == content; }));
  EXPECT_EQ(Widget.Text(), content) << "a file is taken whole, newline and all";
  // One undo restores "old", so the opened file must count as a single edit.
  Widget.Undo();
  EXPECT_EQ(Widget.Text(), "old");
}

TEST_F(FieldInItsWindow, UnreadableDroppedFileIsReportedAndChangesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Widget.SetText("F+F");
  QMimeData mime;
  // A folder opens but cannot be read as a file.
  mime.setUrls({QUrl::fromLocalFile(dir.path())});
  // Set only after Drop has returned and read while the box is up. Had the box opened inside the
  // drop, boxAfterDrop would stay false.
  bool dropReturned = false;
  bool boxAfterDrop = false;
  SeenBox box;
  HandleModalDuring<QMessageBox>(
      [&] {
        Drop(Widget, &mime, 5);
        dropReturned = true;
      },
      [&](QMessageBox& shown) {
        boxAfterDrop = dropReturned;
        box = {true, shown.windowTitle().toStdString(), shown.text().toStdString(), shown.icon()};
        // Closes the box; a modal box left open would hold up the test.
        shown.done(QMessageBox::Ok);
      },
      5000);
  EXPECT_TRUE(boxAfterDrop) << "the box waits until the drop has returned";
  EXPECT_TRUE(box.Shown);
  EXPECT_EQ(box.Caption, "Cherepakha");
  // The same report as for a command file opened with Ctrl+O.
  EXPECT_EQ(box.Text.rfind(
                "Не удалось прочитать команды из файла «" + dir.path().toStdString() + "»: ", 0),
            0u)
      << box.Text;
  EXPECT_EQ(Widget.Text(), "F+F");
}

// A file dropped on any field is a command file, opened as one dropped on
// the window is: into the command field, the field it fell on unchanged.
TEST_F(FieldInItsWindow, FileDroppedOnAnotherFieldOpensAsOnTheWindow) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("koch.txt"));
  std::ofstream(path.toStdString(), std::ios::binary) << "F-F++F-F";
  Form1.Ahead->SetText("10");
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  Drop(*Form1.Ahead, &mime, 5);
  // The file opens later than the drop, so the command field is awaited first; only then does the
  // check of Ahead mean something.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Widget.Text() == "F-F++F-F"; }));
  EXPECT_EQ(Form1.Ahead->Text(), "10");
}

#ifndef CHEREPAKHA_SANITIZED
// Sanitizer allocators by default end the process on such a request instead of throwing, so the
// test is built only without them.
TEST_F(FieldInItsWindow, PasteBeyondMemoryIsReportedAndLosesNothing) {
  Widget.SetText("F+F-F");
  // The view claims 2^46 bytes, or 64 TiB, over a one-character literal. The paste must therefore
  // fail when it asks for memory, before it reads the bytes.
  const std::string_view huge("x", size_t{1} << 46);
  const SeenBox box = CloseErrorBoxDuring([&] { Widget.PasteBytes(huge); });
  EXPECT_TRUE(box.Shown);
  EXPECT_EQ(box.Caption, "Cherepakha");
  EXPECT_EQ(box.Icon, QMessageBox::Critical);
  EXPECT_EQ(Widget.Text(), "F+F-F");
  QTest::keyClick(&Widget, Qt::Key_Backspace);
  EXPECT_EQ(Widget.Text(), "F+F-") << "the field goes on";
}
#endif

// The click hands the form the field's own bytes: equal byte for byte, and in
// the very buffer the field keeps, so nothing was copied on the way.
TEST(FieldInWindow, ClickLendsTheBytesWithoutCopyingThem) {
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  std::string commands(2'000'000, 'F');
  commands += "[+жF]";
  form.Ahead->SetText("0.5");
  form.Right->SetText("30");
  form.SetAlgoText(commands);
  // Typed in the middle, so the field's gap lies inside the text.
  form.Algo->SetCursor(1'000'000);
  QTest::keyClicks(form.Algo, "+-");
  commands.insert(1'000'000, "+-");

  const char* lent[2] = {};
  // Taken by reference, so each of the two passes stores its own address. A second click is needed
  // to see whether the buffer came back to the field after the first.
  for (const char*& buffer : lent) {
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    ASSERT_TRUE(form.Busy());
    // The worker only reads the fields, so reading them here too is safe.
    const FieldTexts& fields = form.Behaviour().Fields;
    const std::string* algo = form.Behaviour().Algo.Text();
    ASSERT_NE(algo, nullptr);
    EXPECT_EQ(*algo, commands);
    EXPECT_EQ(fields.Ahead, "0.5");
    EXPECT_EQ(fields.Right, "30");
    EXPECT_EQ(form.Algo->Model().Size(), commands.size()) << "the field still shows its text";
    // Only the address is kept, for comparison after the loop.
    buffer = algo->data();
    // Waits up to a minute for the run to end, since the field has its bytes back only then and
    // the next click needs an idle form.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Busy(); }, 60000));
    EXPECT_EQ(form.Algo->Text(), commands);
    EXPECT_EQ(form.Behaviour().Algo, CommandContent()) << "the field took its bytes back";
  }
  // GoogleTest compares two char pointers by address here, not by the characters they point to,
  // which is just what is wanted.
  EXPECT_EQ(lent[0], lent[1]) << "the bytes went to the form and back in one buffer";
}

}  // namespace
}  // namespace cherepakha
