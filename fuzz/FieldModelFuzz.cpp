// A field's model driven by a script of edits, moves, selections, undo and
// redo, beside a plain std::string that the simplest code edits the same way.
// After every operation the field's text, cursor, anchor and history are the
// ones expected and the cursor and anchor lie on character boundaries, which
// are found here from the table of well-formed UTF-8, reading the string from
// its start, not backwards as the field does. At the end, undoing edit by edit
// gives each earlier text back, down to the empty one it began with, and
// redoing gives them again up to the last.
//
// The script can also make an allocation fail: the Nth one counted from the
// operation where it says so. The operation that meets it either completes
// anyway or throws std::bad_alloc and changes nothing that can be seen.
//
// The script is a list of operations, each a byte (see Op) followed by its
// arguments: a text is a length byte below 0x80 and that many bytes (modulo
// 64), or a length byte n from 0x80 up, a count byte c and c % 4 + 1 bytes
// repeated (n - 0x80) * 4 times, so that texts outgrow the gap; a position is
// two bytes, an index into the text's boundaries; a choice is one byte.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "FieldModel.h"

namespace {

// Allocations are counted only while a field's call runs with the allocator
// armed, so that the fuzzer's own bookkeeping never counts; the one that
// reaches gFailAt throws, once.
bool gArmed = false;
long gFailAt = 0;
long gCounted = 0;

}  // namespace

// Every allocation of this binary passes here, so that any can be made to
// fail. The runtime's forms without exceptions, and the array forms, are
// replaced too: the fuzzer itself allocates through them, and all of them
// must pair with the one delete below.
void* operator new(std::size_t size) {
  if (gArmed && gFailAt > 0 && ++gCounted == gFailAt) {
    gFailAt = 0;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
  return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete[](void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}

namespace {

using cherepakha::FieldModel;
using cherepakha::Selecting;

// The mirror's loops over every byte are left out of the coverage the
// fuzzer steers by: they cover nothing of the field's, and traced they took
// most of the time.
#define UNTRACED __attribute__((no_sanitize("coverage")))

// Texts stay below this, so that an input's operations stay quick.
constexpr size_t kMaxText = 1 << 12;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "FieldModelFuzz: %s\n", what);
  std::abort();
}

// The script's bytes, read front to back; past its end every byte is 0.
class Script {
 public:
  Script(const uint8_t* data, size_t size) : Data_(data), Size_(size) {}
  bool Done() const { return At_ >= Size_; }
  uint8_t Byte() { return At_ < Size_ ? Data_[At_++] : 0; }
  size_t Number() {
    const size_t low = Byte();
    return low | size_t{Byte()} << 8;
  }
  std::string Bytes(size_t count) {
    count = std::min(count, Size_ - std::min(At_, Size_));
    std::string bytes(reinterpret_cast<const char*>(Data_ + At_), count);
    At_ += count;
    return bytes;
  }
  std::string Text() {
    const uint8_t length = Byte();
    if (length < 0x80) return Bytes(length % 64);
    const std::string piece = Bytes(Byte() % 4 + 1);
    std::string text;
    for (size_t i = 0; i < (length - 0x80u) * 4; ++i) text += piece;
    return text;
  }

 private:
  const uint8_t* Data_;
  size_t Size_;
  size_t At_ = 0;
};

// The length of the character at bytes[0], from the table of well-formed
// UTF-8 sequences: each row a range of lead bytes and the ranges its
// continuation bytes must lie in. A byte that begins none is a character
// of its own.
UNTRACED size_t CharLength(const unsigned char* bytes, size_t available) {
  struct Row {
    unsigned char Lead[2];
    unsigned char Next[3][2];
    size_t Length;
  };
  static constexpr Row kWellFormed[] = {
      {{0xC2, 0xDF}, {{0x80, 0xBF}}, 2},
      {{0xE0, 0xE0}, {{0xA0, 0xBF}, {0x80, 0xBF}}, 3},
      {{0xE1, 0xEC}, {{0x80, 0xBF}, {0x80, 0xBF}}, 3},
      {{0xED, 0xED}, {{0x80, 0x9F}, {0x80, 0xBF}}, 3},
      {{0xEE, 0xEF}, {{0x80, 0xBF}, {0x80, 0xBF}}, 3},
      {{0xF0, 0xF0}, {{0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}, 4},
      {{0xF1, 0xF3}, {{0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}, 4},
      {{0xF4, 0xF4}, {{0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}}, 4},
  };
  for (const Row& row : kWellFormed) {
    if (bytes[0] < row.Lead[0] || bytes[0] > row.Lead[1]) continue;
    if (available < row.Length) return 1;
    for (size_t i = 1; i < row.Length; ++i) {
      if (bytes[i] < row.Next[i - 1][0] || bytes[i] > row.Next[i - 1][1]) return 1;
    }
    return row.Length;
  }
  return 1;
}

// The field as the simplest code keeps it: the text as one string, the
// history as the text after each edit.
struct Mirror {
  // The key whose run of presses the last edit is, which the next press of
  // the same key continues; None once anything else has happened.
  enum class Key { None, Insert, Backspace, Delete };
  struct Edit {
    std::string After;
    size_t CursorBefore = 0;
    size_t AnchorBefore = 0;
    size_t CursorAfter = 0;
  };

  std::string Text;
  size_t Cursor = 0;
  size_t Anchor = 0;
  std::vector<Edit> Edits;
  size_t Applied = 0;
  Key Run = Key::None;
  // Where characters begin, ascending, and the text's end.
  std::vector<size_t> Boundaries{0};

  size_t Start() const { return std::min(Cursor, Anchor); }
  size_t End() const { return std::max(Cursor, Anchor); }
  const std::string& TextBefore(size_t edit) const {
    static const std::string kEmpty;
    return edit == 0 ? kEmpty : Edits[edit - 1].After;
  }

  UNTRACED void FindBoundaries() {
    Boundaries.clear();
    Boundaries.reserve(Text.size() + 1);
    const auto* bytes = reinterpret_cast<const unsigned char*>(Text.data());
    for (size_t pos = 0; pos < Text.size();) {
      Boundaries.push_back(pos);
      pos += CharLength(bytes + pos, Text.size() - pos);
    }
    Boundaries.push_back(Text.size());
  }
  bool IsBoundary(size_t pos) const {
    return std::binary_search(Boundaries.begin(), Boundaries.end(), pos);
  }
  // The boundary after `pos`, or the end; the one before, or 0; the last
  // one at or before any byte offset.
  size_t Next(size_t pos) const {
    const auto after = std::upper_bound(Boundaries.begin(), Boundaries.end(), pos);
    return after == Boundaries.end() ? Text.size() : *after;
  }
  size_t Previous(size_t pos) const {
    const auto at = std::lower_bound(Boundaries.begin(), Boundaries.end(), pos);
    return at == Boundaries.begin() ? 0 : *(at - 1);
  }
  size_t Floor(size_t pos) const {
    return *(std::upper_bound(Boundaries.begin(), Boundaries.end(), pos) - 1);
  }
  size_t Pick(size_t index) const { return Boundaries[index % Boundaries.size()]; }

  // Replaces [start, end) by `bytes`: a new edit, or the next press of the
  // run the last edit is.
  void Replace(size_t start, size_t end, std::string_view bytes, Key key) {
    if (start == end && bytes.empty()) return;
    Text.replace(start, end - start, bytes);
    FindBoundaries();
    // The cursor goes after the inserted bytes, or after the character they
    // (or a removal) completed with the bytes around.
    const size_t after =
        *std::lower_bound(Boundaries.begin(), Boundaries.end(), start + bytes.size());
    // Typing over a selection starts an edit of its own; keys that change
    // nothing are not part of a run, they leave it as it was.
    if (key != Key::None && key == Run && (key != Key::Insert || start == end)) {
      Edits[Applied - 1].After = Text;
      Edits[Applied - 1].CursorAfter = after;
    } else {
      Edits.resize(Applied);
      Edits.push_back({Text, Cursor, Anchor, after});
      ++Applied;
    }
    Cursor = Anchor = after;
    // A run of typing continues only an insertion, and only where the last
    // press left the cursor.
    const bool joined = after != start + bytes.size();
    Run = (key == Key::Insert && bytes.empty()) || joined ? Key::None : key;
  }
  void RemoveSelection() {
    Run = Key::None;
    Replace(Start(), End(), {}, Key::None);
  }
  void MoveTo(size_t pos, Selecting selecting) {
    if (pos != Cursor) Run = Key::None;
    Cursor = pos;
    if (selecting == Selecting::No) Anchor = pos;
  }
  void Select(size_t anchor, size_t cursor) {
    Run = Key::None;
    Anchor = anchor;
    Cursor = cursor;
  }
  void Undo() {
    if (Applied == 0) return;
    const Edit& edit = Edits[--Applied];
    Text = TextBefore(Applied);
    FindBoundaries();
    Cursor = edit.CursorBefore;
    Anchor = edit.AnchorBefore;
    Run = Key::None;
  }
  void Redo() {
    if (Applied == Edits.size()) return;
    const Edit& edit = Edits[Applied++];
    Text = edit.After;
    FindBoundaries();
    Cursor = Anchor = edit.CursorAfter;
    Run = Key::None;
  }
};

UNTRACED size_t NonAscii(const std::string& text) {
  return std::count_if(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Everything a caller of the field can see, against the mirror.
void Check(const FieldModel& field, const Mirror& mirror) {
  if (field.Size() != mirror.Text.size() || field.Slice(0, field.Size()) != mirror.Text) {
    Fail("the text differs");
  }
  if (field.NonAsciiBytes() != NonAscii(mirror.Text)) Fail("the count of non-ASCII bytes");
  if (field.Cursor() != mirror.Cursor || field.Anchor() != mirror.Anchor) {
    Fail("the cursor or the anchor differs");
  }
  if (!mirror.IsBoundary(mirror.Cursor) || !mirror.IsBoundary(mirror.Anchor)) {
    Fail("the cursor or the anchor is inside a character");
  }
  if (field.SelectedBytes() != mirror.Text.substr(mirror.Start(), mirror.End() - mirror.Start())) {
    Fail("the selected bytes differ");
  }
  if (field.CanUndo() != (mirror.Applied > 0) ||
      field.CanRedo() != (mirror.Applied < mirror.Edits.size())) {
    Fail("what can be undone or redone differs");
  }
}

// Calls the field with the allocator armed; true when the call threw
// std::bad_alloc, and then it must have changed nothing.
template <typename Call>
bool Armed(Call&& call) {
  gArmed = true;
  try {
    call();
  } catch (const std::bad_alloc&) {
    gArmed = false;
    return true;
  }
  gArmed = false;
  return false;
}

// A position that the field computed, which must be a boundary on the right
// side of the cursor.
size_t Checked(size_t pos, const Mirror& mirror, bool forward) {
  if (!mirror.IsBoundary(pos)) Fail("a word boundary inside a character");
  if (forward ? pos < mirror.Cursor : pos > mirror.Cursor) Fail("a word move goes backwards");
  return pos;
}

enum class Op : uint8_t {
  Type,
  Paste,
  ReplaceAll,
  Backspace,
  Delete,
  DeleteWordBackward,
  DeleteWordForward,
  RemoveSelection,
  MoveTo,    // a position and a choice: its lowest bit selects
  NextChar,  // these five: a choice, whose lowest bit selects
  PreviousChar,
  NextWord,
  PreviousWord,
  CharStart,  // a byte offset of the text (two bytes), then a choice
  Select,     // two positions: the anchor and the cursor
  SelectAll,
  SelectWordAt,  // a position
  Separate,
  Undo,
  Redo,
  Arm,   // a byte: the allocation to fail, 1 to 256 from now on
  Lend,  // a choice of what to try while lent, and a text
  Count
};

Selecting Choice(Script& script) {
  return script.Byte() & 1 ? Selecting::Yes : Selecting::No;
}

// One operation of the script, on the field and the mirror alike. Returns
// true when the field's call threw std::bad_alloc.
bool Perform(Op op, Script& script, FieldModel& field, Mirror& mirror) {
  using Key = Mirror::Key;
  switch (op) {
    case Op::Type:
    case Op::Paste:
    case Op::ReplaceAll: {
      std::string text = script.Text();
      text.resize(std::min(text.size(), kMaxText - std::min(kMaxText, mirror.Text.size())));
      if (op == Op::Type) {
        if (Armed([&] { field.Type(text); })) return true;
        mirror.Replace(mirror.Start(), mirror.End(), text, Key::Insert);
      } else if (op == Op::Paste) {
        if (Armed([&] { field.Paste(text); })) return true;
        mirror.Run = Key::None;
        mirror.Replace(mirror.Start(), mirror.End(), text, Key::None);
      } else {
        std::string given = text;
        if (Armed([&] { field.ReplaceAll(std::move(given)); })) return true;
        if (!mirror.Text.empty() || !text.empty()) {
          mirror.Run = Key::None;
          mirror.Replace(0, mirror.Text.size(), text, Key::None);
        }
      }
      return false;
    }
    case Op::Backspace:
    case Op::Delete: {
      const bool back = op == Op::Backspace;
      if (Armed([&] { back ? field.Backspace() : field.Delete(); })) return true;
      if (mirror.Cursor != mirror.Anchor) {
        mirror.RemoveSelection();
      } else if (back) {
        mirror.Replace(mirror.Previous(mirror.Cursor), mirror.Cursor, {}, Key::Backspace);
      } else {
        mirror.Replace(mirror.Cursor, mirror.Next(mirror.Cursor), {}, Key::Delete);
      }
      return false;
    }
    case Op::DeleteWordBackward: {
      const size_t to = Checked(field.PreviousWord(field.Cursor()), mirror, false);
      if (Armed([&] { field.DeleteWordBackward(); })) return true;
      mirror.MoveTo(to, Selecting::Yes);
      mirror.RemoveSelection();
      return false;
    }
    case Op::DeleteWordForward: {
      const size_t to = Checked(field.NextWord(field.Cursor()), mirror, true);
      if (Armed([&] { field.DeleteWordForward(); })) return true;
      mirror.MoveTo(to, Selecting::Yes);
      if (mirror.Cursor != mirror.Anchor) {
        mirror.RemoveSelection();
      } else {
        mirror.Replace(mirror.Cursor, mirror.Next(mirror.Cursor), {}, Key::Delete);
      }
      return false;
    }
    case Op::RemoveSelection:
      if (Armed([&] { field.RemoveSelection(); })) return true;
      mirror.RemoveSelection();
      return false;
    case Op::MoveTo:
    case Op::NextChar:
    case Op::PreviousChar:
    case Op::NextWord:
    case Op::PreviousWord:
    case Op::CharStart: {
      const size_t cursor = field.Cursor();
      size_t pos = 0;
      if (op == Op::MoveTo) {
        pos = mirror.Pick(script.Number());
      } else if (op == Op::NextChar) {
        pos = field.NextChar(cursor);
        if (pos != mirror.Next(cursor)) Fail("the next character differs");
      } else if (op == Op::PreviousChar) {
        pos = field.PreviousChar(cursor);
        if (pos != mirror.Previous(cursor)) Fail("the previous character differs");
      } else if (op == Op::NextWord) {
        pos = Checked(field.NextWord(cursor), mirror, true);
      } else if (op == Op::PreviousWord) {
        pos = Checked(field.PreviousWord(cursor), mirror, false);
      } else {
        const size_t offset = script.Number() % (mirror.Text.size() + 1);
        pos = field.CharStart(offset);
        if (pos != mirror.Floor(offset)) Fail("the character's start differs");
      }
      const Selecting selecting = Choice(script);
      if (Armed([&] { field.MoveTo(pos, selecting); })) return true;
      mirror.MoveTo(pos, selecting);
      return false;
    }
    case Op::Select:
    case Op::SelectAll: {
      const size_t anchor = op == Op::Select ? mirror.Pick(script.Number()) : 0;
      const size_t cursor = op == Op::Select ? mirror.Pick(script.Number()) : mirror.Text.size();
      if (Armed([&] { op == Op::Select ? field.Select(anchor, cursor) : field.SelectAll(); })) {
        return true;
      }
      mirror.Select(anchor, cursor);
      return false;
    }
    case Op::SelectWordAt: {
      const size_t pos = mirror.Pick(script.Number());
      if (Armed([&] { field.SelectWordAt(pos); })) return true;
      // Which word a double-click takes is the field's own rule; here it
      // need only be whole characters, from left to right.
      if (field.Anchor() > field.Cursor() || !mirror.IsBoundary(field.Anchor()) ||
          !mirror.IsBoundary(field.Cursor())) {
        Fail("a double-click selects part of a character");
      }
      mirror.Select(field.Anchor(), field.Cursor());
      return false;
    }
    case Op::Separate:
      field.Separate();
      mirror.Run = Key::None;
      return false;
    case Op::Undo:
    case Op::Redo:
      if (Armed([&] { op == Op::Undo ? field.Undo() : field.Redo(); })) return true;
      op == Op::Undo ? mirror.Undo() : mirror.Redo();
      return false;
    case Op::Arm:
      gFailAt = 1 + script.Byte();
      gCounted = 0;
      return false;
    case Op::Lend: {
      // While lent, the field is read-only: none of these may change a thing.
      const uint8_t attempt = script.Byte();
      std::string text = script.Text();
      std::string borrower;
      field.Lend(borrower);
      if (!field.ReadOnly() || borrower != mirror.Text) Fail("lending lends other bytes");
      Armed([&] {
        switch (attempt % 5) {
          case 0: field.Type(text); break;
          case 1: field.Undo(); break;
          case 2: field.Redo(); break;
          case 3: field.Select(0, field.Size()); break;
          default: field.ReplaceAll(std::move(text)); break;
        }
      });
      Check(field, mirror);
      field.TakeBack();
      if (field.ReadOnly()) Fail("the bytes are still lent");
      return false;
    }
    case Op::Count: break;
  }
  return false;
}

// Undoes every edit, each giving the text, cursor and anchor from before
// it, then redoes them all, each giving its text and cursor again.
void CheckHistory(FieldModel& field, const Mirror& mirror) {
  for (size_t edit = mirror.Applied; edit > 0; --edit) {
    field.Undo();
    const Mirror::Edit& undone = mirror.Edits[edit - 1];
    if (field.Slice(0, field.Size()) != mirror.TextBefore(edit - 1) ||
        field.Cursor() != undone.CursorBefore || field.Anchor() != undone.AnchorBefore) {
      Fail("an undo gives another field than before its edit");
    }
  }
  if (field.CanUndo() || field.Size() != 0) Fail("undoing everything leaves text");
  for (const Mirror::Edit& edit : mirror.Edits) {
    field.Redo();
    if (field.Slice(0, field.Size()) != edit.After || field.Cursor() != edit.CursorAfter ||
        field.Anchor() != edit.CursorAfter) {
      Fail("a redo gives another field than its edit did");
    }
  }
  if (field.CanRedo()) Fail("redoing everything leaves something to redo");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gFailAt = 0;
  Script script(data, size);
  FieldModel field;
  Mirror mirror;
  while (!script.Done()) {
    const auto op = static_cast<Op>(script.Byte() % static_cast<uint8_t>(Op::Count));
    if (Perform(op, script, field, mirror)) {
      // Whether a failed key ends a run of typing is no part of the
      // promise, so a failure ends it on both sides.
      field.Separate();
      mirror.Run = Mirror::Key::None;
    }
    Check(field, mirror);
  }
  gFailAt = 0;
  CheckHistory(field, mirror);
  return 0;
}
