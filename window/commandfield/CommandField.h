#pragma once

// The command field's widget: a thin layer over the field's model that maps
// events to it and paints what is visible.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QBasicTimer>
#include <QClipboard>
#include <QWidget>

#include "FieldModel.h"
#include "LSystem.h"
#include "VisibleRun.h"

class QMenu;
class QStyleOptionFrame;

namespace cherepakha {

class LongWork;

// A single-line text field that behaves like the platform's line edit but
// keeps its text once, as UTF-8 bytes, and does only the work of what it
// shows: it remembers the first visible character and lays out only the
// characters from there to the right edge. So a field holding a hundred
// million commands types, paints and scrolls as fast as one holding ten.
//
// It scrolls by whole characters where the line edit scrolls by pixels, so a
// long text may stop a fraction of a character earlier at the right edge.
//
// It can show an L-system's expansion instead of a text (SetSystem), read
// by position and never built; an edit first turns it into text. A long
// one is built as the window's long work (SetLongWork), on a thread of its
// own with the window's progress dialog, and the edit lands once it is
// built; the field shows the system and takes no input meanwhile, and a
// cancel leaves it as it was.
class CommandField : public QWidget {
  Q_OBJECT

 public:
  explicit CommandField(QWidget* parent = nullptr);

  // The window's long work, which turns a long system into text for an
  // edit; without it (or with null) that is done in place.
  void SetLongWork(LongWork* work) { Work_ = work; }

  const FieldModel& Model() const { return Model_; }
  // A copy of the text, for tests and short fields.
  std::string Text() const { return Model_.Slice(0, Model_.Size()); }
  // The first character shown, as a byte offset.
  size_t FirstVisible() const { return FirstVisible_; }

  // Replaces the whole text, taking over the buffer when it has room for
  // typing; undone as a paste over everything would be. Running out of
  // memory changes nothing and is reported (OutOfMemory).
  void SetText(std::string bytes);
  // The L-system whose expansion the field shows instead of a text, or null
  // while it holds a text.
  const LSystemExpansion* System() const { return Model_.System(); }
  // Shows `system`'s expansion, the cursor at its end as after a paste, as
  // one edit that undo takes back (giving back the text that was there).
  // Running out of memory changes nothing and is reported (OutOfMemory).
  void SetSystem(LSystemExpansion system);
  // Clears the text; undoable.
  void Clear();
  // Pastes `bytes` over the selection. Running out of memory changes nothing
  // and is reported (OutOfMemory). On a long system it lands once the
  // system has become text (see the class comment).
  void PasteBytes(std::string_view bytes);
  void Paste(QClipboard::Mode mode = QClipboard::Clipboard);
  // Copies the selection; a stretch of a system longer than
  // kMaxSystemTextBytes is refused (Refused). Returns whether it copied.
  bool Copy() const;
  // Copies and removes the selection; a system too long to become text is
  // refused before anything is copied. On a long system it is done once the
  // system has become text.
  void Cut();
  void Undo();
  void Redo();
  void SelectAll();
  void DeleteSelection();
  // Moves the cursor to the byte boundary `pos`, optionally selecting.
  void SetCursor(size_t pos, Selecting selecting = Selecting::No);

  // Lends the bytes to a reader (the form during a click) without copying
  // them, and takes them back. The field shows them meanwhile and takes no
  // edits. A field showing a system lends an empty text; the reader takes
  // the system from System().
  void Lend(std::string& borrower);
  // Lends what the field holds as a command field's content instead
  // (FieldModel::LendContent): a system is copied, a text's bytes are lent.
  // Throws std::bad_alloc when the copy does not fit, lending nothing.
  void LendContent(CommandContent& borrower);
  void TakeBack();
  // Calls `use` with the bytes, lent for the call without copying them. Not
  // while they are lent already.
  void UseBytes(const std::function<void(const std::string&)>& use);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  // The boundary under the widget's x coordinate.
  size_t ByteAtX(int x) const;
  // The widget's x coordinate of the boundary `pos`, when it is shown.
  int XOfByte(size_t pos) const;

  // The frame option as the line edit fills it.
  void InitStyleOption(QStyleOptionFrame* option) const;
  // The rectangle the text is laid out in.
  QRect TextRect() const;

 signals:
  // The text, cursor or selection changed (what a screen reader hears).
  void Changed();
  // A local file was dropped on the field: the window opens it as it opens
  // one dropped on itself. The field reads no files.
  void FileDropped(const QString& path);
  // An edit or a copy ran out of memory and changed nothing; `reason` is for
  // the error box that the window shows. The field shows no dialogs.
  void OutOfMemory(const std::string& reason);
  // An edit or a copy of a system was refused and changed nothing (as too
  // long, or as no thread could be had to turn it into text); `reason` says
  // why and what to do, for the window's error box.
  void Refused(const std::string& reason);
  // "L-система…" was chosen on the field's context menu, which offers it
  // only when someone listens: the window opens its dialog.
  void SystemAsked();
  // Return or Enter was pressed in the field; the key goes on to the window
  // as a line edit's does.
  void ReturnPressed();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Tells whether an edit ran through (true), or changed nothing.
  using EditEnded = std::function<void(bool ran)>;
  // Runs an edit of the model in place; running out of memory and a system
  // too long for text are reported. Returns whether the edit ran through.
  bool RunEdit(const std::function<void()>& edit);
  // Runs an edit that may first turn the shown system into text. When that
  // is long and the long work is free, the edit is put off: the text is
  // built on the long work, the field read-only meanwhile, and `edit` runs
  // again with it once built, so it holds what it needs by value. `ended`
  // is told the outcome, then or now. While other long work goes on, such
  // an edit is refused as a click is.
  void RunLongEdit(std::function<void()> edit, EditEnded ended = {});
  // Where the model gets the text of its system (FieldTextSource).
  std::string TextOfSystem(const LSystemExpansion& expansion, size_t size);
  // Builds the text of the shown system on the long work, then runs `edit`.
  void BuildThenEdit(std::function<void()> edit, EditEnded ended);
  // Cut, telling whether it cut.
  void CutThen(EditEnded ended);
  // After any change: keeps the cursor in view, restarts the blink, repaints.
  void Update();
  void ScrollToCursor();
  // The run on screen from FirstVisible_, a little wider than the field: laid
  // out once per change of text, scroll, size or font, and kept for every
  // paint and query until then.
  const VisibleRun& Shown() const;
  void CopyToSelection() const;
  // Before the selection goes or changes by an edit: the X11 selection that
  // still reads it live keeps its bytes.
  void KeepSelectionForOthers() const;
  // The key map: the standard keys and what each does, read by one loop.
  bool HandleShortcut(QKeyEvent* event);
  // Cuts [from, to); when that is refused the selection stays as it was.
  void CutRange(size_t from, size_t to);
  QMenu* NewContextMenu();

  FieldModel Model_;
  LongWork* Work_ = nullptr;
  // Whether the edit running now may be put off for its text (RunLongEdit),
  // and whether it was.
  bool MayWaitForText_ = false;
  bool TextWanted_ = false;
  // The text built on the long work for the edit that waited for it, and
  // the system it was built from (the one shown, which cannot change
  // meanwhile: the field is read-only).
  struct BuiltText {
    const LSystemExpansion* Of;
    std::string Bytes;
  };
  std::optional<BuiltText> Built_;
  size_t FirstVisible_ = 0;
  mutable std::unique_ptr<VisibleRun> Shown_;
  QBasicTimer Blink_;
  bool CursorShown_ = true;
  // A press soon after a double-click near it selects everything.
  QBasicTimer TripleClick_;
  QPoint TripleClickAt_;
  QString Preedit_;
  int PreeditCursor_ = 0;
};

}  // namespace cherepakha
