/*
 * Edits a text held in a GapText, with a cursor, an anchor and an undo history. Typing, pasting
 * and deleting all go through Replace, while ReplaceAll swaps the whole text without copying it.
 * The history is a flat list of Insert and Remove records: those before Applied_ are in effect,
 * those from it on are undone and wait for Redo until a new edit drops them. Records of one action
 * share a step number, and Undo and Redo move by whole steps. While the text is lent, edits and
 * cursor moves do nothing.
 */
#include "FieldModel.h"

#include <algorithm>

namespace cherepakha {

namespace {

// A UTF-8 character is at most four bytes; longer runs of continuation bytes
// (not UTF-8) are stepped over four at a time, so no step walks far.
constexpr size_t kMaxCharBytes = 4;

// Continuation bytes have the top bits 10. "Ф" is D0 A4: A4 masks to 80 and continues, D0 masks to
// C0 and starts a character.
bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The white space that ends a word.
bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The punctuation that the platform's line edit treats as a word of its own.
bool IsSeparator(char c) {
  static constexpr std::string_view kSeparators = ".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\";
  return kSeparators.find(c) != std::string_view::npos;
}

// Puts bytes that a record holds back into the text at `pos`, taking over
// their buffer when they are the whole text.
void PutBack(GapText& text, size_t pos, std::string& bytes) {
  // An empty text leaves 0 as the only possible position, so `pos` is not needed here.
  if (text.Empty()) {
    text.Adopt(std::move(bytes));
  } else {
    text.Insert(pos, bytes);
  }
  // The bytes now belong to the text; the record keeps only its position and length.
  bytes = std::string();
}

}  // namespace

std::string FieldModel::SelectedBytes() const {
  return Text_.Slice(SelectionStart(), SelectionEnd() - SelectionStart());
}

// Returns the size at or past the end. The first byte is passed without a look, so a stray
// continuation byte still makes a step and callers' loops advance.
size_t FieldModel::NextChar(size_t pos) const {
  const size_t size = Size();
  if (pos >= size) return size;
  const size_t limit = std::min(size, pos + kMaxCharBytes);
  ++pos;
  while (pos < limit && IsContinuation(Text_.At(pos))) ++pos;
  return pos;
}

size_t FieldModel::PreviousChar(size_t pos) const {
  if (pos == 0) return 0;
  const size_t limit = pos > kMaxCharBytes ? pos - kMaxCharBytes : 0;
  --pos;
  while (pos > limit && IsContinuation(Text_.At(pos))) --pos;
  return pos;
}

// Passes one run of separators or of word characters, then the white space after it. In "F+ X", 0
// leads to 1 and 1 leads to 3.
size_t FieldModel::NextWord(size_t pos) const {
  const size_t size = Size();
  if (pos >= size) return pos;
  if (IsSeparator(Text_.At(pos))) {
    ++pos;
    while (pos < size && IsSeparator(Text_.At(pos))) ++pos;
  } else {
    while (pos < size && !IsSpace(Text_.At(pos)) && !IsSeparator(Text_.At(pos))) ++pos;
  }
  while (pos < size && IsSpace(Text_.At(pos))) ++pos;
  return pos;
}

// Mirrors NextWord, with the white space skipped first: in "F+ X", 4 leads to 3 and 3 leads to 1.
size_t FieldModel::PreviousWord(size_t pos) const {
  while (pos > 0 && IsSpace(Text_.At(pos - 1))) --pos;
  if (pos > 0 && IsSeparator(Text_.At(pos - 1))) {
    --pos;
    while (pos > 0 && IsSeparator(Text_.At(pos - 1))) --pos;
  } else {
    while (pos > 0 && !IsSpace(Text_.At(pos - 1)) && !IsSeparator(Text_.At(pos - 1))) --pos;
  }
  return pos;
}

void FieldModel::MoveTo(size_t pos, Selecting selecting) {
  if (Text_.Lent()) return;
  pos = std::min(pos, Size());
  if (pos != Cursor_) Separate();
  Cursor_ = pos;
  // An anchor left behind makes the span between it and the cursor the selection.
  if (selecting == Selecting::No) Anchor_ = pos;
}

void FieldModel::Select(size_t anchor, size_t cursor) {
  if (Text_.Lent()) return;
  Separate();
  Anchor_ = std::min(anchor, Size());
  Cursor_ = std::min(cursor, Size());
}

void FieldModel::SelectWordAt(size_t pos) {
  pos = std::min(pos, Size());
  // One character forward first, so that a position at the start of a word finds that word and not
  // the one before. In "ab cd", 3 steps to 4 and back to 3, and the selection becomes 3 to 5.
  const size_t start = PreviousWord(NextChar(pos));
  size_t end = NextWord(start);
  while (end > pos && IsSpace(Text_.At(end - 1))) --end;
  Select(start, end);
}

void FieldModel::Type(std::string_view bytes) {
  Replace(SelectionStart(), SelectionEnd(), bytes, Typing::Insert);
}

// With Typing::None the paste joins no earlier record, and typing after it starts a step of its
// own.
void FieldModel::Paste(std::string_view bytes) {
  Separate();
  Replace(SelectionStart(), SelectionEnd(), bytes, Typing::None);
}

void FieldModel::ReplaceAll(std::string bytes) {
  if (Text_.Lent() || (Text_.Empty() && bytes.empty())) return;
  // What may fail to allocate comes first, before anything changes.
  GapText::MakeRoom(bytes);
  // At most two records are added below, so the pushes cannot reallocate once the text has begun
  // to change.
  Records_.reserve(Applied_ + 2);
  Records_.resize(Applied_);
  const uint64_t step = NewStep();
  const size_t length = bytes.size();
  if (!Text_.Empty()) {
    Records_.push_back({EditRecord::Kind::Remove, 0, Size(), {}, step, Cursor_, Anchor_});
    Records_.back().Bytes = Text_.Erase(0, Size());
  }
  Text_.Adopt(std::move(bytes));
  if (length > 0) {
    // Bytes stays empty in an applied Insert record, since the text itself holds them; Revert
    // fetches them when the step is undone.
    Records_.push_back({EditRecord::Kind::Insert, 0, length, {}, step, Cursor_, Anchor_});
  }
  Applied_ = Records_.size();
  // Set only now, because both records save the old cursor and anchor for Undo.
  Cursor_ = Anchor_ = length;
  Separate();
}

void FieldModel::Backspace() {
  if (HasSelection()) {
    RemoveSelection();
  } else {
    // At the start of the text both ends are 0, and Replace returns without making a record.
    Replace(PreviousChar(Cursor_), Cursor_, {}, Typing::Backspace);
  }
}

void FieldModel::Delete() {
  if (HasSelection()) {
    RemoveSelection();
  } else {
    Replace(Cursor_, NextChar(Cursor_), {}, Typing::Delete);
  }
}

void FieldModel::RemoveSelection() {
  Separate();
  Replace(SelectionStart(), SelectionEnd(), {}, Typing::None);
}

uint64_t FieldModel::NewStep() {
  return ++Steps_;
}

void FieldModel::Replace(size_t start, size_t end, std::string_view bytes, Typing typing) {
  if (Text_.Lent() || (start == end && bytes.empty())) return;
  // Reserved first: a record pushed below can then not fail, and `last`
  // stays valid.
  Records_.reserve(Applied_ + 2);
  // Only a record that is both applied and last may grow; with undone records behind it there is
  // nothing to join.
  EditRecord* last = Applied_ > 0 && Applied_ == Records_.size() ? &Records_.back() : nullptr;
  // An insertion of length 2 at 3 goes on with typing at 5. After a Backspace that left Pos at 5,
  // the next must end at 5; Delete stays at the same Pos, as the text slides towards it.
  const bool continues =
      typing != Typing::None && typing == Typing_ && last != nullptr &&
      ((typing == Typing::Insert && start == end && last->What == EditRecord::Kind::Insert &&
        last->Pos + last->Length == start) ||
       (typing == Typing::Backspace && last->What == EditRecord::Kind::Remove &&
        last->Pos == end) ||
       (typing == Typing::Delete && last->What == EditRecord::Kind::Remove && last->Pos == start));

  // Everything that may fail to allocate comes before the text changes, or
  // is undone when it fails: the removal first, which leaves room in the gap
  // to put the removed bytes back without allocating.
  std::string removed = start < end ? Text_.Erase(start, end - start) : std::string();
  try {
    Text_.Insert(start, bytes);
  } catch (...) {
    PutBack(Text_, start, removed);
    throw;
  }

  const size_t cursorBefore = Cursor_;
  const size_t anchorBefore = Anchor_;
  Cursor_ = Anchor_ = start + bytes.size();
  Typing_ = typing;
  if (continues) {
    if (typing == Typing::Insert) {
      // Only the length grows. The record keeps the cursor from before the run, so Undo returns to
      // where the typing began.
      last->Length += bytes.size();
    } else if (typing == Typing::Backspace) {
      // Backspace eats leftwards, so its bytes go in front of those already kept; Delete's go
      // behind.
      last->Bytes.insert(0, removed);
      last->Pos = start;
      last->Length = last->Bytes.size();
    } else {
      last->Bytes += removed;
      last->Length = last->Bytes.size();
    }
    return;
  }
  // A new edit forgets the undone records, whose positions no longer fit the text.
  Records_.resize(Applied_);
  const uint64_t step = NewStep();
  // Removal before insertion: Redo follows this order and Undo the reverse.
  if (start < end) {
    Records_.push_back({EditRecord::Kind::Remove, start, end - start, std::move(removed), step,
                        cursorBefore, anchorBefore});
  }
  if (!bytes.empty()) {
    Records_.push_back(
        {EditRecord::Kind::Insert, start, bytes.size(), {}, step, cursorBefore, anchorBefore});
  }
  Applied_ = Records_.size();
}

// An Insert record holds its bytes only while undone, a Remove record only while applied. Apply
// and Revert hand them over, so they must alternate on a record.
void FieldModel::Apply(EditRecord& record) {
  if (record.What == EditRecord::Kind::Insert) {
    PutBack(Text_, record.Pos, record.Bytes);
  } else {
    record.Bytes = Text_.Erase(record.Pos, record.Length);
  }
}

void FieldModel::Revert(EditRecord& record) {
  if (record.What == EditRecord::Kind::Insert) {
    record.Bytes = Text_.Erase(record.Pos, record.Length);
  } else {
    PutBack(Text_, record.Pos, record.Bytes);
  }
}

void FieldModel::Undo() {
  if (Text_.Lent() || !CanUndo()) return;
  Separate();
  const uint64_t step = Records_[Applied_ - 1].Step;
  // Backwards, because a later record's position assumes that the earlier ones are in effect.
  while (Applied_ > 0 && Records_[Applied_ - 1].Step == step) {
    Revert(Records_[Applied_ - 1]);
    --Applied_;
  }
  // Applied_ now points at the first record of the undone step, which knows the cursor from before
  // it.
  Cursor_ = Records_[Applied_].CursorBefore;
  Anchor_ = Records_[Applied_].AnchorBefore;
}

void FieldModel::Redo() {
  if (Text_.Lent() || !CanRedo()) return;
  Separate();
  const uint64_t step = Records_[Applied_].Step;
  while (Applied_ < Records_.size() && Records_[Applied_].Step == step) {
    EditRecord& record = Records_[Applied_];
    Apply(record);
    // For a replacement the Insert record comes last and decides: removal at 2, then 3 bytes
    // inserted at 2, leaves the cursor at 5. Length is used because Apply has emptied Bytes.
    Cursor_ = Anchor_ = record.Pos + (record.What == EditRecord::Kind::Insert ? record.Length : 0);
    ++Applied_;
  }
}

}  // namespace cherepakha
