#pragma once

// The model of a single-line field, with no toolkit: the bytes (a text, or
// an L-system's expansion read by position), the cursor, the selection and
// the undo history. The Qt widget (window/CommandField) only maps events to
// these calls and paints, as Qt's line edit does over its line control; so
// everything a field does to its text is tested here without a screen.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CommandContent.h"
#include "EditRecord.h"
#include "GapText.h"
#include "LSystem.h"
#include "SystemText.h"
#include "Utf8.h"

namespace cherepakha {

// Whether a cursor move drags the selection along or drops it.
enum class Selecting { No, Yes };

// The longest expansion a field turns into text, and the longest stretch of
// one it copies: 2^28 = 268 435 456 bytes, a quarter of a gigabyte in the
// field and as much again in the clipboard's UTF-16.
inline constexpr size_t kMaxSystemTextBytes = size_t{1} << 28;

// Thrown by an edit of a shown system that could not first become text;
// nothing has changed.
class SystemNotText : public std::exception {
 public:
  // Longer than kMaxSystemTextBytes, or stopped (by the progress callback
  // while building, or by a text source that puts the edit off).
  enum class Reason { TooLong, Stopped };
  explicit SystemNotText(Reason why) : Why(why) {}
  const char* what() const noexcept override {
    return Why == Reason::TooLong ? "the expansion is too long for text" : "stopped";
  }
  Reason Why;
};

// Told how far a long job has come (bytes done of total), now and then;
// returns false to stop it.
using FieldProgress = std::function<bool(uint64_t done, uint64_t total)>;

// The text of `expansion`, `size` bytes long (its length, at most
// kMaxSystemTextBytes), with the room for typing that a field's text wants:
// what MakeText turns a shown system into. It reads nothing but
// `expansion`, so another thread may build it while the field goes on
// showing the system. `progress`, when set, is told how far it has come.
// Throws SystemNotText when longer or stopped, std::bad_alloc when it does
// not fit.
std::string SystemTextBytes(const LSystemExpansion& expansion, size_t size,
                            const FieldProgress& progress);

// Where MakeText gets the text of the shown system (`expansion`, `size`
// bytes long, at most kMaxSystemTextBytes): built in place, or built
// elsewhere beforehand and handed over. Throwing SystemNotText (Stopped)
// puts the edit off: it then changes nothing.
using FieldTextSource = std::function<std::string(const LSystemExpansion& expansion, size_t size)>;

// A single-line field without a screen: its UTF-8 bytes, the cursor, the
// selection and the undo history. Positions are byte offsets and always lie on
// character boundaries (see Utf8.h): 'ж' is two bytes, so in "жF" the cursor
// can be at 0, 2 or 3. Every operation costs in proportion to what it
// changes or walks over, never to the text's length, except where it says so.
//
// Everything that reads the text goes through Size, ByteAt and Slice, which
// read either the gap buffer or a shown L-system's expansion (SetSystem):
// every move, selection and read works on a system as on a text and costs
// what it walks plus the system's rounds, never the expansion's length.
// A word on a system ends after at most kMaxWordWalk bytes (see NextWord).
// An edit of a system first turns it into text (MakeText).
//
// Edits throw std::bad_alloc when the text cannot grow; the text, cursor,
// selection and history are then as they were (a system turned into text
// for the edit is shown again). While the bytes are lent (Lend) the field
// is read-only: edits and moves are ignored.
class FieldModel {
 public:
  // The text's reads.
  size_t Size() const { return System_ ? System_->Size() : Text_.Size(); }
  char ByteAt(size_t pos) const { return System_ ? System_->At(pos) : Text_.At(pos); }
  // The bytes [pos, pos + length), a copy.
  std::string Slice(size_t pos, size_t length) const {
    return System_ ? System_->Slice(pos, length) : Text_.Slice(pos, length);
  }
  // How many bytes are not ASCII; with none, every byte is one character.
  size_t NonAsciiBytes() const {
    return System_ ? System_->NonAsciiBytes() : Text_.NonAsciiBytes();
  }
  // Whether the bytes or the shown system are lent (Lend, LendContent), so
  // that nothing may change them: the one place that says the field is
  // read-only while a click works. Also while a system is being turned into
  // text, in place or elsewhere for an edit that waits for it (WaitForText).
  bool ReadOnly() const {
    return Text_.Lent() || SystemLent_ || MakingText_ || WaitingForText_;
  }

  // The L-system whose expansion is shown, or null while the field shows a
  // text.
  const LSystemExpansion* System() const { return System_ ? &System_->Expansion() : nullptr; }
  // Shows `system`'s expansion instead of the text, the cursor at its end as
  // after a paste, as one edit that undo takes back (the text and cursor
  // come back). Builds nothing. Throws std::bad_alloc, changing nothing.
  void SetSystem(const LSystemExpansion& system);
  // Turns a shown system into the text of its expansion, as an edit of
  // its own (undo shows the system again); the cursor and selection stay.
  // Every edit of a system does this first. Throws SystemNotText when the
  // expansion is longer than kMaxSystemTextBytes or the text source stops
  // it, std::bad_alloc when it does not fit; nothing has then changed.
  void MakeText();
  // Where MakeText gets its text; by default (or null) it builds it in
  // place with SystemTextBytes.
  void SetTextSource(FieldTextSource source) { Source_ = std::move(source); }
  // Keeps the field read-only (true) while the text of its system is built
  // elsewhere for an edit that was put off (see FieldTextSource), so that
  // nothing changes under the edit; false lets edits in again.
  void WaitForText(bool waiting) { WaitingForText_ = waiting; }
  // Whether the selection may be copied out: on a system, at most
  // kMaxSystemTextBytes of it.
  bool SelectionCopyable() const {
    return !System_ || SelectionEnd() - SelectionStart() <= kMaxSystemTextBytes;
  }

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
  // "+", "-", "[" and "]"). The word moves walk the word they cross; on a
  // system they walk at most kMaxWordWalk bytes and stop at the last
  // character boundary within them, as a system such as F=FF has no word
  // boundary for billions of bytes.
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
  // Both leave the cursor and selection as they were when they throw.
  void DeleteWordBackward();
  void DeleteWordForward();
  // Extends the selection to `pos`, then Delete: Ctrl+Shift+Backspace.
  void DeleteExtendedTo(size_t pos);
  // Removes the selection, if any.
  void RemoveSelection();

  bool CanUndo() const { return Applied_ > 0; }
  bool CanRedo() const { return Applied_ < Records_.size(); }
  // Undo restores the text, cursor and selection from before the last edit;
  // redo applies the edit again, leaving the cursor after it.
  void Undo();
  void Redo();
  // Ends the current run of typing, so that the next key is undone apart.
  void Separate() { Typing_ = Typing::None; }

  // Lends the bytes to `borrower` (see GapText::LendTo) and takes them back.
  // A shown system lends an empty text: whoever wants its commands asks
  // System(), and the expansion is never copied.
  void Lend(std::string& borrower) { Text_.LendTo(borrower); }
  // Lends what the field holds to `borrower` as its content: a shown system
  // as a copy of its L-system (a few rules, never the expansion), a text as
  // its own bytes, moved there and back, never copied. Throws std::bad_alloc
  // when the system's copy does not fit, lending nothing.
  void LendContent(CommandContent& borrower);
  // Ends either lending.
  void TakeBack();

  // How far a word move walks on a system before it takes that for the
  // word's end: enough for any word a person reads, and a few milliseconds.
  static constexpr size_t kMaxWordWalk = size_t{1} << 16;

 private:
  enum class Typing { None, Insert, Backspace, Delete };
  // One record of an edit as undo or redo meets it: taking its bytes out of
  // the text, or putting them back.
  struct RecordMove {
    EditRecord* Record;
    bool PutsBack;
  };

  // Replaces [start, end) by `bytes` as one edit of the undo history (or part of
  // the last one when `typing` continues it), then puts the cursor after the
  // inserted bytes; a shown system becomes text first.
  void Replace(size_t start, size_t end, std::string_view bytes, Typing typing);
  // The same on the text.
  void ReplaceText(size_t start, size_t end, std::string_view bytes, Typing typing);
  // Starts a new edit: forgets what could be redone.
  uint64_t NewEdit();
  // Makes every allocation that the moves, done in their order, will need,
  // so that doing them then cannot fail. Changes nothing but capacities.
  void Prepare(const RecordMove* moves, size_t count);
  // Does one move prepared by Prepare; allocates nothing.
  void Move(const RecordMove& move);
  // Runs `edit`, which may move the cursor before it fails; a failure leaves
  // the cursor and selection as they were.
  template <typename Edit>
  void KeepingSelectionOnFailure(Edit edit);
  // How far back and ahead of `pos` a word move may walk.
  size_t WordWalkStart(size_t pos) const;
  size_t WordWalkEnd(size_t pos) const;

  GapText Text_;
  // While a system is shown, Text_ is empty (and what a click borrows).
  std::unique_ptr<SystemText> System_;
  FieldTextSource Source_;
  bool MakingText_ = false;
  // Whether a shown system is lent (LendContent), which lends no bytes.
  bool SystemLent_ = false;
  // Whether an edit waits for the shown system's text (WaitForText).
  bool WaitingForText_ = false;
  size_t Cursor_ = 0;
  size_t Anchor_ = 0;
  std::vector<EditRecord> Records_;
  size_t Applied_ = 0;
  uint64_t Edits_ = 0;
  Typing Typing_ = Typing::None;
};

}  // namespace cherepakha
