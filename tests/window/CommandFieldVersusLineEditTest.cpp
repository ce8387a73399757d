// The command field against the platform's line edit: random short texts and
// random keys and mouse actions, sent to both, must leave the same text,
// cursor and selection. The line edit counts positions in UTF-16 units and
// the field in UTF-8 bytes; the field's are converted before comparing.
//
// Undo is left out on purpose. The line edit groups what it undoes by the
// kind of its last internal command, which a person cannot see or predict;
// the field undoes what a person did: a run of typing, a run of Backspaces
// or of Deletes, each paste, cut or removal, restoring the cursor and the
// selection from before it. FieldModelTest pins those edits.
#include <functional>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "CommandField.h"
#include "OffscreenApplication.h"

namespace cherepakha {
namespace {

[[maybe_unused]] const bool kApplication = UseOffscreenApplication();

// Algo's size in the window; the texts are short enough never to scroll, as
// the field scrolls by characters where the line edit scrolls by pixels.
constexpr int kWidth = 465;
constexpr int kHeight = 21;

// The UTF-16 units of the first `bytes` bytes of the UTF-8 text `text`.
int Units(const std::string& text, size_t bytes) {
  return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(bytes)).size());
}

// One user action, sent alike to both widgets.
struct Action {
  enum class Kind { Key, Text, Click, DoubleClick, Drag } What = Kind::Key;
  Qt::Key Key = Qt::Key_unknown;
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
  QString Typed;
  int X = 0;
  int ToX = 0;

  std::string Describe() const {
    const std::string shift = (Modifiers & Qt::ShiftModifier) ? "Shift+" : "";
    const std::string ctrl = (Modifiers & Qt::ControlModifier) ? "Ctrl+" : "";
    switch (What) {
      case Kind::Key: return ctrl + shift + QKeySequence(Key).toString().toStdString();
      case Kind::Text: return "type '" + Typed.toStdString() + "'";
      case Kind::Click: return shift + "click at " + std::to_string(X);
      case Kind::DoubleClick: return "double-click at " + std::to_string(X);
      case Kind::Drag: return "drag " + std::to_string(X) + "→" + std::to_string(ToX);
    }
    return {};
  }

  void SendTo(QWidget* widget) const {
    const QPoint at(X, kHeight / 2);
    switch (What) {
      case Kind::Key: QTest::keyClick(widget, Key, Modifiers); break;
      case Kind::Text: QTest::sendKeyEvent(QTest::Click, widget, Key, Typed, Modifiers); break;
      case Kind::Click: QTest::mouseClick(widget, Qt::LeftButton, Modifiers, at); break;
      case Kind::DoubleClick: QTest::mouseDClick(widget, Qt::LeftButton, Modifiers, at); break;
      case Kind::Drag: {
        QTest::mousePress(widget, Qt::LeftButton, Modifiers, at);
        QMouseEvent move(QEvent::MouseMove, QPointF(ToX, kHeight / 2),
                         widget->mapToGlobal(QPointF(ToX, kHeight / 2)), Qt::NoButton,
                         Qt::LeftButton, Modifiers);
        QApplication::sendEvent(widget, &move);
        QTest::mouseRelease(widget, Qt::LeftButton, Modifiers, QPoint(ToX, kHeight / 2));
        break;
      }
    }
  }
};

// The characters typed: commands, letters, spaces, punctuation that ends
// words, and two-byte Cyrillic letters.
const QString kAlphabet = QStringLiteral("FF+-[]ab .,жё");

Action RandomAction(std::mt19937& random) {
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right,     Qt::Key_Home,  Qt::Key_End,
                          Qt::Key_Left, Qt::Key_Backspace, Qt::Key_Delete};
  const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier,
                                             Qt::ControlModifier,
                                             Qt::ControlModifier | Qt::ShiftModifier};
  Action action;
  action.What = Action::Kind::Key;
  switch (pick(10)) {
    case 0:
    case 1:
    case 2: {
      action.What = Action::Kind::Text;
      action.Typed = kAlphabet.at(pick(static_cast<int>(kAlphabet.size())));
      const char latin = action.Typed.at(0).toLatin1();
      action.Key = latin >= 'a' && latin <= 'z' ? Qt::Key(Qt::Key_A + (latin - 'a'))
                   : latin != 0                 ? Qt::Key(latin)
                                                : Qt::Key_unknown;
      if (latin == 'F') action.Modifiers = Qt::ShiftModifier;
      break;
    }
    case 3:
    case 4:
    case 5:
      action.Key = keys[pick(std::size(keys))];
      action.Modifiers = modifiers[pick(std::size(modifiers))];
      break;
    case 6:
      action.Key = Qt::Key_A;
      action.Modifiers = Qt::ControlModifier;
      break;
    case 7:
      action.What = Action::Kind::Click;
      action.X = pick(kWidth);
      action.Modifiers = pick(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
      break;
    case 8:
      action.What = Action::Kind::DoubleClick;
      action.X = pick(kWidth);
      break;
    default:
      action.What = Action::Kind::Drag;
      action.X = pick(kWidth);
      action.ToX = pick(kWidth);
  }
  return action;
}

// A top-level widget of Algo's size in the window's font. Neither widget
// takes the focus, so that a click on one does not deselect the other.
template <typename Widget>
void Prepare(Widget& widget) {
  QFont font = QApplication::font();
  font.setPointSize(8);
  widget.setFont(font);
  widget.setFocusPolicy(Qt::NoFocus);
  widget.resize(kWidth, kHeight);
  widget.show();
}

struct Seen {
  std::string Text;
  int Cursor;
  int SelectionStart;  // -1 without a selection
  int SelectionLength;

  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "'" << s.Text << "' cursor " << s.Cursor << " selection " << s.SelectionStart << "+"
            << s.SelectionLength;
}

Seen Of(const QLineEdit& edit) {
  return {edit.text().toStdString(), edit.cursorPosition(), edit.selectionStart(),
          edit.hasSelectedText() ? static_cast<int>(edit.selectedText().size()) : 0};
}

Seen Of(const CommandField& field) {
  const std::string text = field.Text();
  const FieldModel& model = field.Model();
  const int start = Units(text, model.SelectionStart());
  return {text, Units(text, model.Cursor()), model.HasSelection() ? start : -1,
          model.HasSelection() ? Units(text, model.SelectionEnd()) - start : 0};
}

// Random rounds: a random text typed into both, then `steps` actions from
// `next`, compared after each.
void ExpectAlike(std::mt19937& random, int rounds, int steps,
                 const std::function<Action(std::mt19937&)>& next) {
  for (int round = 0; round < rounds; ++round) {
    QLineEdit edit;
    CommandField field;
    Prepare(edit);
    Prepare(field);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    std::vector<std::string> done;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) {
      const QString c = kAlphabet.at(static_cast<qsizetype>(random() % kAlphabet.size()));
      QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, c, Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, c, Qt::NoModifier);
    }
    done.push_back("typed '" + edit.text().toStdString() + "'");
    for (int step = 0; step < steps; ++step) {
      const Action action = next(random);
      done.push_back(action.Describe());
      action.SendTo(&edit);
      action.SendTo(&field);
      const Seen expected = Of(edit);
      const Seen seen = Of(field);
      if (seen != expected) {
        std::string log;
        for (const std::string& d : done) log += "\n  " + d;
        FAIL() << "round " << round << " differs after:" << log << "\nline edit: " << expected
               << "\nfield:     " << seen;
      }
    }
  }
}

TEST(CommandFieldVersusLineEdit, RandomActionsEndAlike) {
  std::mt19937 random(2026);
  ExpectAlike(random, 300, 25, RandomAction);
}

// Selections made by keys, drags and double-clicks, and Ctrl+Delete and
// Ctrl+Backspace sent while they stand, or after a click has dropped them.
Action SelectOrDeleteWord(std::mt19937& random) {
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
  const Qt::KeyboardModifiers selecting[] = {Qt::ShiftModifier,
                                             Qt::ControlModifier | Qt::ShiftModifier,
                                             Qt::ControlModifier, Qt::NoModifier};
  Action action;
  action.What = Action::Kind::Key;
  switch (pick(6)) {
    case 0:
    case 1:
      action.Key = moves[pick(std::size(moves))];
      action.Modifiers = selecting[pick(std::size(selecting))];
      break;
    case 2:
      action.What = pick(2) == 0 ? Action::Kind::Drag : Action::Kind::DoubleClick;
      action.X = pick(kWidth);
      action.ToX = pick(kWidth);
      break;
    default:
      action.Key = pick(2) == 0 ? Qt::Key_Delete : Qt::Key_Backspace;
      action.Modifiers = Qt::ControlModifier;
  }
  return action;
}

TEST(CommandFieldVersusLineEdit, WordDeletionsOverSelectionsEndAlike) {
  std::mt19937 random(17);
  ExpectAlike(random, 200, 20, SelectOrDeleteWord);
}

// The sequence that once parted them: a selection of one character made by
// word moves, then Ctrl+Delete.
TEST(CommandFieldVersusLineEdit, CtrlDeleteWithASelectionEndsAlike) {
  QLineEdit edit;
  CommandField field;
  Prepare(edit);
  Prepare(field);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
  for (QWidget* widget : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&field)}) {
    QTest::keyClicks(widget, QStringLiteral("F-FXY["));
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Left, Qt::ShiftModifier},
        {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Left, Qt::NoModifier},
        {Qt::Key_Left, Qt::ControlModifier},
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Right, Qt::ControlModifier},
        {Qt::Key_Left, Qt::ShiftModifier},
        {Qt::Key_Delete, Qt::ControlModifier}};
    for (const auto& [key, modifiers] : keys) QTest::keyClick(widget, key, modifiers);
  }
  EXPECT_EQ(Of(field), Of(edit));
}

// The field takes the line edit's place in the designed layout: the same size
// hints, and the same pixels for the same text, selection or not.
TEST(CommandFieldVersusLineEdit, LooksTheSame) {
  QLineEdit edit;
  CommandField field;
  Prepare(edit);
  Prepare(field);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
  EXPECT_EQ(field.sizeHint(), edit.sizeHint());
  EXPECT_EQ(field.minimumSizeHint(), edit.minimumSizeHint());
  edit.setText(QStringLiteral("F+F-[жF]"));
  field.SetText("F+F-[жF]");
  EXPECT_EQ(field.grab().toImage(), edit.grab().toImage()) << "plain text";
  edit.setSelection(2, 3);
  field.SetCursor(2);
  field.SetCursor(5, Selecting::Yes);
  EXPECT_EQ(field.grab().toImage(), edit.grab().toImage()) << "with a selection";
}

}  // namespace
}  // namespace cherepakha
