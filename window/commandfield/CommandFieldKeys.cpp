// The field's key map: which standard key does what, as the platform's line
// edit binds them, in one table read by one loop.
#include <array>

#include <QKeyEvent>
#include <QKeySequence>

#include "CommandField.h"

namespace cherepakha {

namespace {

// Whether Left and Right with a selection step from the cursor, as on
// Windows, rather than drop the selection at its edge, as everywhere else.
// Qt tells the platform's keyboard scheme only to its own widgets; the
// Windows scheme is the one that binds no key to "delete to end of line".
bool ArrowsStepFromCursor() {
  static const bool windows = QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty();
  return windows;
}

}  // namespace

bool CommandField::HandleShortcut(QKeyEvent* event) {
  using Key = QKeySequence::StandardKey;
  // One or two standard keys (the second UnknownKey when there is one) and
  // what they do. The first row whose key matches acts, so a key bound to
  // two rows (as some platforms bind them) does what the earlier one says.
  struct KeyAction {
    std::array<Key, 2> Keys;
    void (*Act)(CommandField& field, const QKeyEvent& event);
  };
  static const KeyAction kKeyMap[] = {
      {{Key::Undo}, [](CommandField& f, const QKeyEvent&) { f.Undo(); }},
      {{Key::Redo}, [](CommandField& f, const QKeyEvent&) { f.Redo(); }},
      {{Key::SelectAll}, [](CommandField& f, const QKeyEvent&) { f.SelectAll(); }},
      {{Key::Copy}, [](CommandField& f, const QKeyEvent&) { f.Copy(); }},
      {{Key::Paste},
       [](CommandField& f, const QKeyEvent& e) {
         // Ctrl+Shift+Insert pastes the X11 selection.
         const bool selection = e.key() == Qt::Key_Insert &&
                                e.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
         f.Paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
       }},
      {{Key::Cut}, [](CommandField& f, const QKeyEvent&) { f.Cut(); }},
      {{Key::DeleteEndOfLine},
       [](CommandField& f, const QKeyEvent&) { f.CutRange(f.Model_.Cursor(), f.Model_.Size()); }},
      {{Key::MoveToStartOfLine, Key::MoveToStartOfBlock},
       [](CommandField& f, const QKeyEvent&) { f.SetCursor(0); }},
      {{Key::MoveToEndOfLine, Key::MoveToEndOfBlock},
       [](CommandField& f, const QKeyEvent&) { f.SetCursor(f.Model_.Size()); }},
      {{Key::SelectStartOfLine, Key::SelectStartOfBlock},
       [](CommandField& f, const QKeyEvent&) { f.SetCursor(0, Selecting::Yes); }},
      {{Key::SelectEndOfLine, Key::SelectEndOfBlock},
       [](CommandField& f, const QKeyEvent&) { f.SetCursor(f.Model_.Size(), Selecting::Yes); }},
      {{Key::MoveToNextChar},
       [](CommandField& f, const QKeyEvent&) {
         const FieldModel& m = f.Model_;
         const bool collapse = m.HasSelection() && !ArrowsStepFromCursor();
         f.SetCursor(collapse ? m.SelectionEnd() : m.NextChar(m.Cursor()));
       }},
      {{Key::SelectNextChar},
       [](CommandField& f, const QKeyEvent&) {
         f.SetCursor(f.Model_.NextChar(f.Model_.Cursor()), Selecting::Yes);
       }},
      {{Key::MoveToPreviousChar},
       [](CommandField& f, const QKeyEvent&) {
         const FieldModel& m = f.Model_;
         const bool collapse = m.HasSelection() && !ArrowsStepFromCursor();
         f.SetCursor(collapse ? m.SelectionStart() : m.PreviousChar(m.Cursor()));
       }},
      {{Key::SelectPreviousChar},
       [](CommandField& f, const QKeyEvent&) {
         f.SetCursor(f.Model_.PreviousChar(f.Model_.Cursor()), Selecting::Yes);
       }},
      {{Key::MoveToNextWord},
       [](CommandField& f, const QKeyEvent&) { f.SetCursor(f.Model_.NextWord(f.Model_.Cursor())); }},
      {{Key::MoveToPreviousWord},
       [](CommandField& f, const QKeyEvent&) {
         f.SetCursor(f.Model_.PreviousWord(f.Model_.Cursor()));
       }},
      {{Key::SelectNextWord},
       [](CommandField& f, const QKeyEvent&) {
         f.SetCursor(f.Model_.NextWord(f.Model_.Cursor()), Selecting::Yes);
       }},
      {{Key::SelectPreviousWord},
       [](CommandField& f, const QKeyEvent&) {
         f.SetCursor(f.Model_.PreviousWord(f.Model_.Cursor()), Selecting::Yes);
       }},
      {{Key::Delete},
       [](CommandField& f, const QKeyEvent&) { f.RunLongEdit([&f] { f.Model_.Delete(); }); }},
      {{Key::DeleteEndOfWord},
       [](CommandField& f, const QKeyEvent&) {
         f.RunLongEdit([&f] { f.Model_.DeleteWordForward(); });
       }},
      {{Key::DeleteStartOfWord},
       [](CommandField& f, const QKeyEvent&) {
         f.RunLongEdit([&f] { f.Model_.DeleteWordBackward(); });
       }},
      {{Key::DeleteCompleteLine},
       [](CommandField& f, const QKeyEvent&) { f.CutRange(0, f.Model_.Size()); }},
  };

  for (const KeyAction& action : kKeyMap) {
    for (const Key key : action.Keys) {
      if (key != Key::UnknownKey && event->matches(key)) {
        action.Act(*this, *event);
        return true;
      }
    }
  }
  // Backspace has no standard key of its own. Ctrl+Shift+Backspace, as the
  // line edit takes it: select back to the word's start, then Delete, which
  // takes the character after the cursor when nothing got selected.
  if (event->key() != Qt::Key_Backspace) return false;
  if ((event->modifiers() & Qt::ControlModifier) != 0) {
    RunLongEdit([this] { Model_.DeleteExtendedTo(Model_.PreviousWord(Model_.Cursor())); });
  } else {
    RunLongEdit([this] { Model_.Backspace(); });
  }
  return true;
}

}  // namespace cherepakha
