#include "FieldModel.h"

#include <iterator>
#include <utility>
#include <vector>

#include "LSystemWalk.h"

namespace cherepakha {

namespace {

// The white space that ends a word.
bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The punctuation that the platform's line edit treats as a word of its own.
bool IsSeparator(char c) {
  static constexpr std::string_view kSeparators = ".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\";
  return kSeparators.find(c) != std::string_view::npos;
}

// The longest character, in bytes.
constexpr size_t kMaxCharBytes = 4;

// Puts bytes that a record holds back into the text at `pos`, taking over
// their buffer when they are the whole text. Allocates nothing once Prepare
// has made the room.
void PutBack(GapText& text, size_t pos, std::string& bytes) {
  if (text.Empty()) {
    text.Adopt(std::move(bytes));
  } else {
    text.Insert(pos, bytes);
  }
  bytes = std::string();
}

// The boundary at or after `pos`. An edit can join the bytes around the
// place where it ends into one character ("\xE2\x82" typed before "\xAC"
// makes "€", and so does deleting the "F" of "\xE2\x82F\xAC"); the cursor
// then goes after that character, as it goes after what was typed, so that
// it never stands inside one.
size_t CharEnd(const FieldModel& field, size_t pos) {
  const size_t start = field.CharStart(pos);
  return start == pos ? pos : field.NextChar(start);
}

}  // namespace

std::string FieldModel::SelectedBytes() const {
  return Slice(SelectionStart(), SelectionEnd() - SelectionStart());
}

Utf8Char FieldModel::CharAt(size_t pos) const {
  unsigned char bytes[kMaxCharBytes];
  const size_t available = std::min(kMaxCharBytes, Size() - pos);
  for (size_t i = 0; i < available; ++i) bytes[i] = static_cast<unsigned char>(ByteAt(pos + i));
  return DecodeUtf8(bytes, available);
}

size_t FieldModel::NextChar(size_t pos) const {
  return pos >= Size() ? Size() : pos + CharAt(pos).Length;
}

size_t FieldModel::PreviousChar(size_t pos) const {
  if (pos == 0) return 0;
  // A character of several bytes ends at `pos` when one begins up to four
  // bytes back and is that long; its lead byte is no continuation, so no
  // other character can span it. Otherwise the byte before is one.
  for (size_t back = 2; back <= std::min(pos, kMaxCharBytes); ++back) {
    if (CharAt(pos - back).Length == back) return pos - back;
  }
  return pos - 1;
}

size_t FieldModel::CharStart(size_t pos) const {
  for (size_t back = 1; back < std::min(pos + 1, kMaxCharBytes); ++back) {
    if (CharAt(pos - back).Length > back) return pos - back;
  }
  return pos;
}

// A walk cut short ends on a character's boundary, as the walk itself stops
// only next to ASCII bytes: kMaxWordWalk bytes into a word of "€" (three
// bytes each) is inside a character.
size_t FieldModel::WordWalkStart(size_t pos) const {
  return System_ ? CharEnd(*this, pos - std::min(pos, kMaxWordWalk)) : 0;
}

size_t FieldModel::WordWalkEnd(size_t pos) const {
  const size_t size = Size();
  return System_ && size - pos > kMaxWordWalk ? CharStart(pos + kMaxWordWalk) : size;
}

size_t FieldModel::NextWord(size_t pos) const {
  if (pos >= Size()) return pos;
  const size_t size = WordWalkEnd(pos);
  if (IsSeparator(ByteAt(pos))) {
    ++pos;
    while (pos < size && IsSeparator(ByteAt(pos))) ++pos;
  } else {
    while (pos < size && !IsSpace(ByteAt(pos)) && !IsSeparator(ByteAt(pos))) ++pos;
  }
  while (pos < size && IsSpace(ByteAt(pos))) ++pos;
  return pos;
}

size_t FieldModel::PreviousWord(size_t pos) const {
  const size_t start = WordWalkStart(pos);
  while (pos > start && IsSpace(ByteAt(pos - 1))) --pos;
  if (pos > start && IsSeparator(ByteAt(pos - 1))) {
    --pos;
    while (pos > start && IsSeparator(ByteAt(pos - 1))) --pos;
  } else {
    while (pos > start && !IsSpace(ByteAt(pos - 1)) && !IsSeparator(ByteAt(pos - 1))) --pos;
  }
  return pos;
}

void FieldModel::MoveTo(size_t pos, Selecting selecting) {
  if (ReadOnly()) return;
  pos = std::min(pos, Size());
  if (pos != Cursor_) Separate();
  Cursor_ = pos;
  if (selecting == Selecting::No) Anchor_ = pos;
}

void FieldModel::Select(size_t anchor, size_t cursor) {
  if (ReadOnly()) return;
  Separate();
  Anchor_ = std::min(anchor, Size());
  Cursor_ = std::min(cursor, Size());
}

void FieldModel::SelectWordAt(size_t pos) {
  pos = std::min(pos, Size());
  const size_t start = PreviousWord(NextChar(pos));
  size_t end = NextWord(start);
  while (end > pos && IsSpace(ByteAt(end - 1))) --end;
  Select(start, end);
}

void FieldModel::Type(std::string_view bytes) {
  Replace(SelectionStart(), SelectionEnd(), bytes, Typing::Insert);
}

void FieldModel::Paste(std::string_view bytes) {
  Separate();
  Replace(SelectionStart(), SelectionEnd(), bytes, Typing::None);
}

void FieldModel::ReplaceAll(std::string bytes) {
  if (ReadOnly() || (!System_ && Text_.Empty() && bytes.empty())) return;
  // What may fail to allocate comes first, before anything changes.
  GapText::MakeRoom(bytes);
  Records_.reserve(Applied_ + 2);
  Records_.resize(Applied_);
  const uint64_t edit = NewEdit();
  const size_t length = bytes.size();
  if (System_) {
    // The system is put away whole, with the (empty) text beside it.
    Records_.push_back({EditRecord::Kind::Swap, 0, 0, {}, edit, Cursor_, Anchor_, {}, {}});
    Records_.back().System = std::move(System_);
  } else if (!Text_.Empty()) {
    Records_.push_back({EditRecord::Kind::Remove, 0, Size(), {}, edit, Cursor_, Anchor_, {}, {}});
    Records_.back().Bytes = Text_.Erase(0, Size());
  }
  Text_.Adopt(std::move(bytes));
  if (length > 0) {
    Records_.push_back({EditRecord::Kind::Insert, 0, length, {}, edit, Cursor_, Anchor_, {}, {}});
  }
  Applied_ = Records_.size();
  Cursor_ = Anchor_ = length;
  Separate();
}

void FieldModel::Backspace() {
  if (HasSelection()) {
    RemoveSelection();
  } else {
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

template <typename Edit>
void FieldModel::KeepingSelectionOnFailure(Edit edit) {
  const size_t cursor = Cursor_;
  const size_t anchor = Anchor_;
  try {
    edit();
  } catch (...) {
    Cursor_ = cursor;
    Anchor_ = anchor;
    throw;
  }
}

void FieldModel::DeleteWordBackward() {
  KeepingSelectionOnFailure([&] {
    MoveTo(PreviousWord(Cursor_), Selecting::Yes);
    RemoveSelection();
  });
}

void FieldModel::DeleteWordForward() {
  DeleteExtendedTo(NextWord(Cursor_));
}

void FieldModel::DeleteExtendedTo(size_t pos) {
  KeepingSelectionOnFailure([&] {
    MoveTo(pos, Selecting::Yes);
    Delete();
  });
}

void FieldModel::RemoveSelection() {
  Separate();
  Replace(SelectionStart(), SelectionEnd(), {}, Typing::None);
}

uint64_t FieldModel::NewEdit() {
  return ++Edits_;
}

void FieldModel::SetSystem(const LSystemExpansion& system) {
  if (ReadOnly()) return;
  // What may fail to allocate comes first, before anything changes.
  auto shown = std::make_unique<SystemText>(system);
  Records_.reserve(Applied_ + 1);
  Records_.resize(Applied_);
  const uint64_t edit = NewEdit();
  Records_.push_back({EditRecord::Kind::Swap, 0, 0, {}, edit, Cursor_, Anchor_, {}, {}});
  EditRecord& record = Records_.back();
  std::swap(record.Text, Text_);
  record.System = std::move(System_);
  System_ = std::move(shown);
  Applied_ = Records_.size();
  Cursor_ = Anchor_ = Size();
  Separate();
}

void FieldModel::LendContent(CommandContent& borrower) {
  if (System_) {
    // Copied whole before anything changes, so a copy that does not fit
    // leaves the borrower and the field as they were.
    CommandContent system = CommandContent::FromSystem(System_->Expansion());
    borrower = std::move(system);
    SystemLent_ = true;
    return;
  }
  Text_.LendTo(borrower.LendingText());
}

void FieldModel::TakeBack() {
  if (SystemLent_) {
    SystemLent_ = false;
    return;
  }
  Text_.TakeBack();
}

std::string SystemTextBytes(const LSystemExpansion& expansion, size_t size,
                            const FieldProgress& progress) {
  if (size > kMaxSystemTextBytes) throw SystemNotText(SystemNotText::Reason::TooLong);
  // Walked from the start as a run walks it (faster than reading by
  // position), a piece at a time, so that the progress is told every few
  // milliseconds.
  constexpr size_t kPieceBytes = size_t{1} << 20;
  if (progress && !progress(0, size)) throw SystemNotText(SystemNotText::Reason::Stopped);
  std::string bytes;
  bytes.reserve(size + std::max(size / 8, kPieceBytes));
  LSystemWalk walk(expansion.System, expansion.Rounds);
  for (size_t done = 0; done < size;) {
    // Grown a piece at a time within the room reserved, so that the memory
    // is touched (and its pages found) while the progress is told.
    const size_t piece = std::min(kPieceBytes, size - done);
    bytes.resize(done + piece);
    done += walk.Next({bytes.data() + done, piece});
    if (progress && !progress(done, size)) throw SystemNotText(SystemNotText::Reason::Stopped);
  }
  return bytes;
}

void FieldModel::MakeText() {
  if (ReadOnly() || !System_) return;
  const size_t size = System_->Size();
  if (size > kMaxSystemTextBytes) throw SystemNotText(SystemNotText::Reason::TooLong);
  // The field shows the system unchanged meanwhile, and no edit comes in
  // (ReadOnly).
  MakingText_ = true;
  struct Made {
    bool& Making;
    ~Made() { Making = false; }
  } made{MakingText_};
  const LSystemExpansion& expansion = System_->Expansion();
  std::string bytes = Source_ ? Source_(expansion, size) : SystemTextBytes(expansion, size, {});
  Records_.reserve(Applied_ + 1);
  // Adopting takes the buffer, which has its room for typing already.
  GapText text;
  text.Adopt(std::move(bytes));

  Records_.resize(Applied_);
  const uint64_t edit = NewEdit();
  Records_.push_back({EditRecord::Kind::Made, 0, 0, {}, edit, Cursor_, Anchor_, {}, {}});
  EditRecord& record = Records_.back();
  record.System = std::move(System_);
  std::swap(Text_, text);
  Applied_ = Records_.size();
  Separate();
}

void FieldModel::Replace(size_t start, size_t end, std::string_view bytes, Typing typing) {
  if (ReadOnly() || (start == end && bytes.empty())) return;
  if (!System_) {
    ReplaceText(start, end, bytes, typing);
    return;
  }
  // A system becomes text first, an edit of its own, so that one undo takes
  // back the edit and the next one shows the system again; shown again
  // when the edit fails. The edits that could be redone are put aside
  // until the edit has landed, so that one that fails leaves them too.
  const size_t applied = Applied_;
  std::vector<EditRecord> redo(std::make_move_iterator(Records_.begin() + Applied_),
                               std::make_move_iterator(Records_.end()));
  try {
    MakeText();
    try {
      ReplaceText(start, end, bytes, typing);
    } catch (...) {
      EditRecord& made = Records_.back();
      System_ = std::move(made.System);
      Text_ = GapText();
      Records_.pop_back();
      Applied_ = Records_.size();
      throw;
    }
  } catch (...) {
    // Back within the room they had, so this allocates nothing.
    Records_.resize(applied);
    Records_.insert(Records_.end(), std::make_move_iterator(redo.begin()),
                    std::make_move_iterator(redo.end()));
    throw;
  }
}

void FieldModel::ReplaceText(size_t start, size_t end, std::string_view bytes, Typing typing) {
  // Reserved first: a record pushed below can then not fail, and `last`
  // stays valid.
  Records_.reserve(Applied_ + 2);
  EditRecord* last = Applied_ > 0 && Applied_ == Records_.size() ? &Records_.back() : nullptr;
  const bool continues =
      typing != Typing::None && typing == Typing_ && last != nullptr &&
      ((typing == Typing::Insert && start == end && last->What == EditRecord::Kind::Insert &&
        last->Pos + last->Length == start) ||
       (typing == Typing::Backspace && last->What == EditRecord::Kind::Remove &&
        last->Pos == end) ||
       (typing == Typing::Delete && last->What == EditRecord::Kind::Remove && last->Pos == start));

  // Everything that may fail to allocate comes before the text changes (the
  // removed bytes' buffer, a continued run's record grown to take them), or
  // is undone when it fails: an insertion that must grow the text puts the
  // removed bytes back into the gap their removal left, which allocates
  // nothing. Removing the whole text hands its buffer over, so the new text
  // then gets a buffer of its own first.
  const size_t length = end - start;
  const bool whole = start == 0 && length == Size() && length > 0;
  std::string removed;
  std::string grownRecord;
  std::string fresh;
  if (continues && typing != Typing::Insert) {
    grownRecord.reserve(last->Bytes.size() + length);
  } else if (!whole) {
    removed.reserve(length);
  }
  if (whole && !bytes.empty()) {
    fresh.assign(bytes);
    GapText::MakeRoom(fresh);
  }

  if (length > 0) Text_.EraseInto(start, length, removed);
  if (!fresh.empty()) {
    Text_.Adopt(std::move(fresh));
  } else {
    try {
      Text_.Insert(start, bytes);
    } catch (...) {
      Text_.Insert(start, removed);
      throw;
    }
  }

  const size_t cursorBefore = Cursor_;
  const size_t anchorBefore = Anchor_;
  Cursor_ = Anchor_ = CharEnd(*this, start + bytes.size());
  Typing_ = typing;
  if (continues) {
    if (typing == Typing::Insert) {
      last->Length += bytes.size();
      return;
    }
    if (typing == Typing::Backspace) {
      grownRecord.append(removed).append(last->Bytes);
      last->Pos = start;
    } else {
      grownRecord.append(last->Bytes).append(removed);
    }
    last->Bytes.swap(grownRecord);
    last->Length = last->Bytes.size();
    return;
  }
  Records_.resize(Applied_);
  const uint64_t edit = NewEdit();
  if (length > 0) {
    Records_.push_back({EditRecord::Kind::Remove, start, length, std::move(removed), edit,
                        cursorBefore, anchorBefore, {}, {}});
  }
  if (!bytes.empty()) {
    Records_.push_back(
        {EditRecord::Kind::Insert, start, bytes.size(), {}, edit, cursorBefore, anchorBefore, {}, {}});
  }
  Applied_ = Records_.size();
}

void FieldModel::Prepare(const RecordMove* moves, size_t count) {
  // The text's size and how its gap grows and shrinks, move by move: the
  // gap must start large enough for every put-back into a text that is not
  // empty; a put-back into an empty text adopts the record's bytes, which
  // get their room (and that of any later put-back) first.
  size_t size = Size();
  size_t gained = 0;
  size_t needed = 0;
  EditRecord* adopter = nullptr;
  size_t adopterExtra = 0;
  for (size_t i = 0; i < count; ++i) {
    EditRecord& record = *moves[i].Record;
    if (record.What == EditRecord::Kind::Swap || record.What == EditRecord::Kind::Made) {
      // The text becomes the one the record holds. A swap ends the moves
      // that undo meets and begins those of redo, where the text it brings
      // is empty (the text put away beside a system) or nothing follows.
      size = record.Text.Size();
      gained = 0;
      adopter = nullptr;
    } else if (!moves[i].PutsBack) {
      if (record.Pos == 0 && record.Length == size) {
        // The whole text hands its buffer over; the text is then empty.
        gained = 0;
        adopter = nullptr;
      } else {
        record.Bytes.reserve(record.Length);
        gained += record.Length;
      }
      size -= record.Length;
    } else if (size == 0) {
      adopter = &record;
      adopterExtra = 0;
      size = record.Length;
    } else {
      if (adopter != nullptr) {
        adopterExtra += record.Length;
      } else {
        needed = std::max(needed, record.Length > gained ? record.Length - gained : 0);
        gained = record.Length > gained ? 0 : gained - record.Length;
      }
      size += record.Length;
    }
  }
  if (adopter != nullptr) GapText::MakeRoom(adopter->Bytes, adopterExtra);
  Text_.ReserveGap(needed);
}

void FieldModel::Move(const RecordMove& move) {
  EditRecord& record = *move.Record;
  if (record.What == EditRecord::Kind::Swap || record.What == EditRecord::Kind::Made) {
    std::swap(Text_, record.Text);
    std::swap(System_, record.System);
  } else if (move.PutsBack) {
    PutBack(Text_, record.Pos, record.Bytes);
  } else {
    Text_.EraseInto(record.Pos, record.Length, record.Bytes);
  }
}

void FieldModel::Undo() {
  if (ReadOnly() || !CanUndo()) return;
  // An edit's records are reverted last first; all their allocations are
  // made before the first of them changes the text, so an edit is undone
  // whole or not at all.
  const uint64_t edit = Records_[Applied_ - 1].Edit;
  size_t first = Applied_;
  while (first > 0 && Records_[first - 1].Edit == edit) --first;
  std::vector<RecordMove> moves;
  moves.reserve(Applied_ - first);
  for (size_t i = Applied_; i > first; --i) {
    EditRecord& record = Records_[i - 1];
    moves.push_back({&record, record.What == EditRecord::Kind::Remove});
  }
  Prepare(moves.data(), moves.size());
  Separate();
  for (const RecordMove& move : moves) Move(move);
  Applied_ = first;
  // Turning a system into text moved no byte, and its undo moves no cursor.
  if (Records_[first].What == EditRecord::Kind::Made) return;
  Cursor_ = Records_[first].CursorBefore;
  Anchor_ = Records_[first].AnchorBefore;
}

void FieldModel::Redo() {
  if (ReadOnly() || !CanRedo()) return;
  const uint64_t edit = Records_[Applied_].Edit;
  size_t last = Applied_;
  while (last < Records_.size() && Records_[last].Edit == edit) ++last;
  std::vector<RecordMove> moves;
  moves.reserve(last - Applied_);
  for (size_t i = Applied_; i < last; ++i) {
    EditRecord& record = Records_[i];
    moves.push_back({&record, record.What == EditRecord::Kind::Insert});
  }
  Prepare(moves.data(), moves.size());
  Separate();
  for (const RecordMove& move : moves) {
    Move(move);
    const EditRecord& record = *move.Record;
    if (record.What == EditRecord::Kind::Swap) {
      // A system shown again: the cursor at its end, as when it was set; a
      // text put back (after a system) is followed by its insertion.
      Cursor_ = Anchor_ = Size();
    } else if (record.What != EditRecord::Kind::Made) {
      Cursor_ = Anchor_ = CharEnd(
          *this, record.Pos + (record.What == EditRecord::Kind::Insert ? record.Length : 0));
    }
  }
  Applied_ = last;
}

}  // namespace cherepakha
