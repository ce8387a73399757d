// Running out of memory at every allocation an edit makes, one at a time: the
// field promises that an edit either completes or leaves the text, cursor,
// selection and history as they were.
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "FailingNew.h"
#include "FieldModel.h"

namespace cherepakha {
namespace {

// What can be seen of a field: its text, cursor and anchor, then the same
// after each undo back to the start and after each redo to the end. Equal
// observations mean equal history as far as anyone can tell.
using Seen = std::tuple<std::string, size_t, size_t>;

std::vector<Seen> Observe(FieldModel& field) {
  const auto now = [&] {
    return Seen{field.Slice(0, field.Size()), field.Cursor(), field.Anchor()};
  };
  std::vector<Seen> seen{now()};
  while (field.CanUndo()) {
    field.Undo();
    seen.push_back(now());
  }
  while (field.CanRedo()) {
    field.Redo();
    seen.push_back(now());
  }
  return seen;
}

struct OutOfMemoryCase {
  const char* Name;
  std::function<void(FieldModel&)> Setup;
  std::function<void(FieldModel&)> Edit;
};

void PrintTo(const OutOfMemoryCase& c, std::ostream* os) {
  *os << c.Name;
}

// A text of 300 bytes whose gap the typing after it has nearly filled, so
// that putting its buffer back as the whole text must grow it.
void FullText(FieldModel& field) {
  field.ReplaceAll(std::string(300, 'F'));
  for (int i = 0; i < 250; ++i) field.Type("+");
  field.Separate();
}

// The dragon rewritten 6 times: 382 bytes, shown without being built.
const LSystemExpansion kDragon6{{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}}, 6};

// Everything replaced by a paste: one edit of two records, the whole text
// removed and new text inserted.
void PastedOverEverything(FieldModel& field) {
  FullText(field);
  field.SelectAll();
  field.Paste("F-F");
}

// A paste over part of the text: a removal and an insertion at one place.
void PastedOverPart(FieldModel& field) {
  FullText(field);
  field.MoveTo(10, Selecting::No);
  field.MoveTo(500, Selecting::Yes);
  field.Paste(std::string(2000, 'X'));
}

// A run of Backspaces and one of Deletes, each undone as one edit.
void Backspacing(FieldModel& field) {
  field.ReplaceAll(std::string(600, 'F') + "ж😀");
  for (int i = 0; i < 20; ++i) field.Backspace();
}

void Deleting(FieldModel& field) {
  field.ReplaceAll("ж😀" + std::string(600, 'F'));
  field.MoveTo(0, Selecting::No);
  for (int i = 0; i < 20; ++i) field.Delete();
}

// Two words longer than a string holds without allocating, the cursor at
// the end, so that Ctrl+Backspace and Ctrl+Delete must allocate for them.
void TwoLongWords(FieldModel& field) {
  field.ReplaceAll(std::string(100, 'F') + " " + std::string(100, 'X'));
}

const OutOfMemoryCase kCases[] = {
    {"UndoOfAPasteOverEverything", PastedOverEverything, [](FieldModel& f) { f.Undo(); }},
    {"RedoOfAPasteOverEverything",
     [](FieldModel& f) {
       PastedOverEverything(f);
       f.Undo();
     },
     [](FieldModel& f) { f.Redo(); }},
    {"UndoOfAPasteOverPart", PastedOverPart, [](FieldModel& f) { f.Undo(); }},
    {"RedoOfAPasteOverPart",
     [](FieldModel& f) {
       PastedOverPart(f);
       f.Undo();
     },
     [](FieldModel& f) { f.Redo(); }},
    {"UndoOfTheWholeTextReplaced",
     [](FieldModel& f) {
       FullText(f);
       f.ReplaceAll(std::string(1000, 'X'));
     },
     [](FieldModel& f) { f.Undo(); }},
    {"BackspaceContinuingARun", Backspacing, [](FieldModel& f) { f.Backspace(); }},
    {"DeleteContinuingARun", Deleting, [](FieldModel& f) { f.Delete(); }},
    {"TypingOverEverything",
     [](FieldModel& f) {
       FullText(f);
       f.SelectAll();
     },
     [](FieldModel& f) { f.Type("F"); }},
    {"PastingIntoAFullGap", FullText, [](FieldModel& f) { f.Paste(std::string(1000, 'X')); }},
    // The cursor moves to the word's boundary before the word goes, and
    // must move back when it cannot go.
    {"DeleteWordBackward", TwoLongWords, [](FieldModel& f) { f.DeleteWordBackward(); }},
    {"DeleteWordForward",
     [](FieldModel& f) {
       TwoLongWords(f);
       f.MoveTo(0, Selecting::No);
     },
     [](FieldModel& f) { f.DeleteWordForward(); }},
    {"ReplacingEverything", FullText,
     [](FieldModel& f) { f.ReplaceAll(std::string(5000, 'X')); }},
    // A system shown, turned into text by an edit, and replaced.
    {"ShowingASystem", FullText, [](FieldModel& f) { f.SetSystem(kDragon6); }},
    {"TypingIntoASystem",
     [](FieldModel& f) {
       FullText(f);
       f.SetSystem(kDragon6);
       f.MoveTo(100, Selecting::No);
       f.MoveTo(300, Selecting::Yes);
     },
     [](FieldModel& f) { f.Type("F"); }},
    // Undone back to the system, so that the edit and the system's making
    // into text can be redone; a paste that fails keeps them so. It is
    // larger than the room the text is made with, so it allocates after
    // the system has become text.
    {"PastingIntoASystemWithStepsToRedo",
     [](FieldModel& f) {
       FullText(f);
       f.SetSystem(kDragon6);
       f.Type("F");
       f.Undo();
       f.Undo();
     },
     [](FieldModel& f) { f.Paste(std::string(size_t{2} << 20, 'X')); }},
    {"UndoOfASystemReplaced",
     [](FieldModel& f) {
       FullText(f);
       f.SetSystem(kDragon6);
       f.ReplaceAll(std::string(1000, 'X'));
     },
     [](FieldModel& f) { f.Undo(); }},
    {"RedoOfASystemReplaced",
     [](FieldModel& f) {
       FullText(f);
       f.SetSystem(kDragon6);
       f.ReplaceAll(std::string(1000, 'X'));
       f.Undo();
     },
     [](FieldModel& f) { f.Redo(); }},
};

class OutOfMemory : public testing::TestWithParam<OutOfMemoryCase> {};

TEST_P(OutOfMemory, AtEveryAllocationTheEditCompletesOrChangesNothing) {
  const OutOfMemoryCase& c = GetParam();
  FieldModel before;
  c.Setup(before);
  const std::vector<Seen> unchanged = Observe(before);
  FieldModel after;
  c.Setup(after);
  c.Edit(after);
  const std::vector<Seen> completed = Observe(after);
  ASSERT_NE(unchanged, completed) << "the edit changes something";

  int failures = 0;
  for (long failAt = 1;; ++failAt) {
    FieldModel field;
    c.Setup(field);
    bool failed = false;
    FailAllocation(failAt);
    try {
      c.Edit(field);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    FailAllocation(0);
    if (!failed) {
      EXPECT_EQ(Observe(field), completed) << "completed after " << failures << " failures";
      break;
    }
    ++failures;
    ASSERT_EQ(Observe(field), unchanged) << "allocation " << failAt << " failed";
    ASSERT_LT(failAt, 1000) << "the edit never completes";
  }
  EXPECT_GT(failures, 0) << "the edit allocates";
}

// A click copies a shown system into the form's content; a copy that does
// not fit lends nothing, leaving the content as it was and the field open.
TEST(OutOfMemoryWhileLending, ASystemThatDoesNotFitLendsNothing) {
  const CommandContent before = CommandContent::FromText("F+F");
  int failures = 0;
  for (long failAt = 1;; ++failAt) {
    FieldModel field;
    field.SetSystem(kDragon6);
    CommandContent borrower = before;
    bool failed = false;
    FailAllocation(failAt);
    try {
      field.LendContent(borrower);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    FailAllocation(0);
    if (!failed) {
      EXPECT_EQ(borrower, CommandContent::FromSystem(kDragon6));
      EXPECT_TRUE(field.ReadOnly());
      field.TakeBack();
      break;
    }
    ++failures;
    ASSERT_EQ(borrower, before) << "allocation " << failAt << " failed";
    ASSERT_FALSE(field.ReadOnly()) << "allocation " << failAt << " failed";
    ASSERT_LT(failAt, 1000) << "the lending never completes";
  }
  EXPECT_GT(failures, 0) << "the lending allocates";
}

INSTANTIATE_TEST_SUITE_P(Rows, OutOfMemory, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<OutOfMemoryCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace cherepakha
