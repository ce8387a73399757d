#pragma once

// The model of a single-line field, with no toolkit: the bytes, the cursor,
// the selection and the undo history. The Qt widget (window/CommandField)
// only maps events to these calls and paints, as Qt's line edit does over its
// line control; so everything a field does to its text is tested here
// without a screen.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "EditRecord.h"
#include "GapText.h"
#include "Utf8.h"

namespace cherepakha {

// Whether a cursor move drags the selection along or drops it.
enum class Selecting { No, Yes };

// A single-line field without a screen: its UTF-8 bytes, the cursor, the
// selection and the undo history. Positions are byte offsets and always lie on
// character boundaries (see Utf8.h): 'ж' is two bytes, so in "жF" the cursor
// can be at 0, 2 or 3. Every operation costs in proportion to what it
// changes or walks over, never to the text's length, except where it says so.
//
// Everything that reads the text goes through Size, ByteAt and Slice, so
// that the bytes could come from another source than the gap buffer.
//
// Edits throw std::bad_alloc when the text cannot grow; the text, cursor,
// selection and history are then as they were. While the bytes are lent
// (Lend) the field is read-only: edits and moves are ignored.
class FieldModel {
 public:
  // The text's reads.
  size_t Size() const { return Text_.Size(); }
  char ByteAt(size_t pos) const { return Text_.At(pos); }
  // The bytes [pos, pos + length), a copy.
  std::string Slice(size_t pos, size_t length) const { return Text_.Slice(pos, length); }
  // How many bytes are not ASCII; with none, every byte is one character.
  size_t NonAsciiBytes() const { return Text_.NonAsciiBytes(); }
  // Whether the bytes are lent, so that nothing may change them: the one
  // place that says the field is read-only while a click works.
  bool ReadOnly() const { return Text_.Lent(); }

  size_t Cursor() const { return Cursor_; }
  size_t Anchor() const { return Anchor_; }
  bool HasSelection() const { return Cursor_ != Anchor_; }
  size_t SelectionStart() const { return std::min(Cursor_, Anchor_); }
  size_t SelectionEnd() const { return std::max(Cursor_, Anchor_); }
  std::string SelectedBytes() const;

  // The character that begins at the boundary `pos` < Size().
  Utf8Char CharAt(size_t pos) const;
  // Character and word boundaries next to `pos`; words end where the
  // platform's line edit ends them (at spaces and at punctuation such as
  // "+", "-", "[" and "]"). The word moves walk the word they cross.
  size_t NextChar(size_t pos) const;
  size_t PreviousChar(size_t pos) const;
  // The boundary at or before any byte offset `pos` <= Size().
  size_t CharStart(size_t pos) const;
  size_t NextWord(size_t pos) const;
  size_t PreviousWord(size_t pos) const;

  // Moves the cursor to the boundary `pos`, extending the selection from its
  // anchor or dropping it.
  void MoveTo(size_t pos, Selecting selecting);
  // Selects [anchor, cursor); the cursor ends at `cursor`.
  void Select(size_t anchor, size_t cursor);
  void SelectAll() { Select(0, Size()); }
  // Selects the word at `pos` as a double-click does.
  void SelectWordAt(size_t pos);

  // Typing: replaces the selection by `bytes`; consecutive keys are undone
  // together.
  void Type(std::string_view bytes);
  // A paste or a drop: replaces the selection by `bytes`, undone on its own.
  void Paste(std::string_view bytes);
  // Replaces the whole text by `bytes`, taking over their buffer when it has
  // room for typing (see MakeRoom); undone as a paste over everything would
  // be.
  void ReplaceAll(std::string bytes);
  // Gives `bytes` the room for typing that ReplaceAll wants, so that
  // replacing the text by them cannot run out of memory: a caller that
  // reads a file makes that failure the file's. Throws std::bad_alloc,
  // leaving `bytes` as they were.
  static void MakeRoom(std::string& bytes) { GapText::MakeRoom(bytes); }
  // Backspace and Delete: remove the selection, or else the character before
  // or after the cursor.
  void Backspace();
  void Delete();
  // Ctrl+Backspace and Ctrl+Delete, as the platform's line edit does them:
  // the cursor first moves to the previous or next word boundary, extending
  // the selection from its anchor (which may leave nothing selected), and
  // then whatever is selected goes; with nothing selected, Ctrl+Delete takes
  // the character after the cursor and Ctrl+Backspace takes nothing.
  // "F-FXY[" with "-" selected from 2 back to 1: Ctrl+Delete leaves "F-XY[".
  void DeleteWordBackward();
  void DeleteWordForward();
  // Removes the selection, if any.
  void RemoveSelection();

  bool CanUndo() const { return Applied_ > 0; }
  bool CanRedo() const { return Applied_ < Records_.size(); }
  // Undo restores the text, cursor and selection from before the last step;
  // redo applies the step again, leaving the cursor after it.
  void Undo();
  void Redo();
  // Ends the current run of typing, so that the next key is undone apart.
  void Separate() { Typing_ = Typing::None; }

  // Lends the bytes to `borrower` (see GapText::LendTo) and takes them back.
  void Lend(std::string& borrower) { Text_.LendTo(borrower); }
  void TakeBack() { Text_.TakeBack(); }

 private:
  enum class Typing { None, Insert, Backspace, Delete };
  // One record of a step as undo or redo meets it: taking its bytes out of
  // the text, or putting them back.
  struct RecordMove {
    EditRecord* Record;
    bool PutsBack;
  };

  // Replaces [start, end) by `bytes` as one step of the history (or part of
  // the last one when `typing` continues it), then puts the cursor after the
  // inserted bytes.
  void Replace(size_t start, size_t end, std::string_view bytes, Typing typing);
  // Starts a new step: forgets what could be redone.
  uint64_t NewStep();
  // Makes every allocation that the moves, done in their order, will need,
  // so that doing them then cannot fail. Changes nothing but capacities.
  void Prepare(const RecordMove* moves, size_t count);
  // Does one move prepared by Prepare; allocates nothing.
  void Move(const RecordMove& move);

  GapText Text_;
  size_t Cursor_ = 0;
  size_t Anchor_ = 0;
  std::vector<EditRecord> Records_;
  size_t Applied_ = 0;
  uint64_t Steps_ = 0;
  Typing Typing_ = Typing::None;
};

}  // namespace cherepakha
