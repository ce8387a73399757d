// A field showing an L-system's expansion: read, walked and selected as the
// same text typed would be, undone as one edit, turned into text by an edit,
// and refused where the expansion is too long to become text or be copied.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FieldModel.h"
#include "FieldScript.h"
#include "LSystemWalk.h"
#include "RandomSystem.h"
#include "Sanitized.h"

namespace cherepakha {
namespace {

// The dragon rewritten 40 times: over a trillion commands, never built.
const LSystemExpansion kDragon40{kDragon2.System, 40};

// A random system over the drawing bytes, the two rewritten letters, a space
// (which ends words), and the two bytes of 'ж' and a stray byte, so that
// characters of several bytes form across the symbols' expansions; about one
// rule in five erases its symbol.
LSystem RandomSystem(std::mt19937& random) {
  static constexpr char kBytes[] = {'F', '+', '-', '[', ']', 'X', 'Y', ' ', '\xd0', '\xb6', '\xff'};
  return RandomSystemOver(random, kBytes);
}

// Both fields agree on everything a person can see or copy.
void ExpectSame(const FieldModel& shown, const FieldModel& typed, const std::string& step) {
  ASSERT_EQ(shown.Size(), typed.Size()) << step;
  ASSERT_EQ(shown.Cursor(), typed.Cursor()) << step;
  ASSERT_EQ(shown.Anchor(), typed.Anchor()) << step;
  ASSERT_EQ(shown.SelectedBytes(), typed.SelectedBytes()) << step;
  const size_t cursor = shown.Cursor();
  const size_t from = cursor - std::min<size_t>(cursor, 8);
  const size_t length = std::min<size_t>(shown.Size() - from, 16);
  ASSERT_EQ(shown.Slice(from, length), typed.Slice(from, length)) << step;
}

// The same random keys and clicks on a field showing a system and on one
// holding its built text, compared after every one; edits and undo come in
// too, so the system is turned into text and shown again on the way.
TEST(FieldSystem, WalksSelectsAndEditsAsTheBuiltText) {
  std::mt19937 random(20261216);
  for (int trial = 0; trial < 200; ++trial) {
    const LSystem system = RandomSystem(random);
    auto rounds = std::uniform_int_distribution<uint32_t>(0, 8)(random);
    while (rounds > 0 && ExpansionLength(system, rounds) > 5000) --rounds;
    const std::string built = Expand(system, rounds);
    SCOPED_TRACE("trial " + std::to_string(trial) + ", axiom '" + system.Axiom + "', " +
                 std::to_string(rounds) + " rounds, " + std::to_string(built.size()) + " bytes");

    // Both start from a text, so that undo has it to give back even where
    // the expansion is empty.
    FieldModel shown;
    shown.ReplaceAll("ab");
    shown.SetSystem({system, rounds});
    FieldModel typed;
    typed.ReplaceAll("ab");
    typed.ReplaceAll(built);
    ASSERT_EQ(shown.NonAsciiBytes(), typed.NonAsciiBytes());
    // Bytes read by position, alone and in stretches.
    std::uniform_int_distribution<size_t> anywhere(0, built.size());
    for (int i = 0; i < 50 && !built.empty(); ++i) {
      const size_t pos = anywhere(random) % built.size();
      ASSERT_EQ(shown.ByteAt(pos), built[pos]) << "at " << pos;
      const size_t length = std::min<size_t>(built.size() - pos, anywhere(random) % 300);
      ASSERT_EQ(shown.Slice(pos, length), built.substr(pos, length)) << "at " << pos;
    }

    ExpectSame(shown, typed, "at the start");
    for (int step = 0; step < 60; ++step) {
      const int action = std::uniform_int_distribution<int>(0, 15)(random);
      const Selecting selecting = random() % 2 == 0 ? Selecting::No : Selecting::Yes;
      // A mouse position lands on a character's start, wherever it points.
      const size_t at = anywhere(random);
      // Turning the system into text is an edit that the built text
      // has not: the undo that shows the system again, and the redo that
      // makes it text again, change no byte and have no match there.
      const bool showedSystem = shown.System() != nullptr;
      for (FieldModel* field : {&shown, &typed}) {
        FieldModel& f = *field;
        if (field == &typed && (action == 13 || action == 14) && !showedSystem &&
            shown.System() != nullptr) {
          break;
        }
        if (field == &typed && action == 15 && showedSystem && shown.System() == nullptr) break;
        switch (action) {
          case 0: f.MoveTo(f.NextChar(f.Cursor()), selecting); break;
          case 1: f.MoveTo(f.PreviousChar(f.Cursor()), selecting); break;
          case 2: f.MoveTo(f.NextWord(f.Cursor()), selecting); break;
          case 3: f.MoveTo(f.PreviousWord(f.Cursor()), selecting); break;
          case 4: f.MoveTo(0, selecting); break;
          case 5: f.MoveTo(f.Size(), selecting); break;
          case 6: f.MoveTo(f.CharStart(std::min(at, f.Size())), selecting); break;
          case 7: f.SelectWordAt(f.CharStart(std::min(at, f.Size()))); break;
          case 8: f.SelectAll(); break;
          case 9: f.Type("F"); break;
          case 10: f.Backspace(); break;
          case 11: f.DeleteWordForward(); break;
          case 12: f.DeleteWordBackward(); break;
          case 13:
          case 14: f.Undo(); break;
          default: f.Redo(); break;
        }
      }
      ExpectSame(shown, typed, "step " + std::to_string(step) + ", action " + std::to_string(action));
      // What a copy would take.
      ASSERT_TRUE(shown.SelectionCopyable());
    }
  }
}

struct SystemCase {
  const char* Name;
  const char* Start;  // the text before the script, cursor at its end
  const char* Script;
  bool ShowsSystem;
  const char* Text;  // the bytes shown, the expansion's when a system is
  size_t Cursor;
  size_t Anchor;
};

void PrintTo(const SystemCase& c, std::ostream* os) {
  *os << c.Name;
}

class SystemSteps : public testing::TestWithParam<SystemCase> {};

TEST_P(SystemSteps, ScriptEndsShowingWhatItShould) {
  const SystemCase& c = GetParam();
  FieldModel field;
  field.ReplaceAll(c.Start);
  RunScript(field, c.Script);
  EXPECT_EQ(field.System() != nullptr, c.ShowsSystem);
  EXPECT_EQ(field.Slice(0, field.Size()), c.Text);
  EXPECT_EQ(field.Cursor(), c.Cursor);
  EXPECT_EQ(field.Anchor(), c.Anchor);
}

// kSmallSystem shows "F+F+F+F", kDragon2 "FX+YF++-FX-YF+".
const SystemCase kSystemCases[] = {
    // Showing a system is one edit, the cursor at its end as after a paste.
    {"ShowsTheSystemWithTheCursorAtItsEnd", "ab", "to:1 system", true, "F+F+F+F", 7, 7},
    {"UndoGivesBackTheTextCursorAndSelection", "abc", "to:1 sel:3 system undo", false, "abc", 3,
     1},
    {"RedoShowsTheSystemAgain", "ab", "to:1 system undo redo", true, "F+F+F+F", 7, 7},
    {"ASystemOverASystemIsUndoneToTheFirst", "", "system to:2 dragon undo", true, "F+F+F+F", 2, 2},
    {"UndoAfterAnEmptyTextShowsItEmpty", "", "system undo", false, "", 0, 0},
    // Editing turns the system into text first, an edit of its own.
    {"TypingEditsTheExpansion", "", "system to:1 type:X type:Y", false, "FXY+F+F+F", 3, 3},
    {"FirstUndoTakesBackTheEdit", "", "system to:1 type:X type:Y undo", false, "F+F+F+F", 1, 1},
    {"SecondUndoShowsTheSystem", "", "system to:1 sel:3 type:X undo undo", true, "F+F+F+F", 3, 1},
    {"ThirdUndoGivesBackTheText", "ab", "system to:1 type:X undo undo undo", false, "ab", 2, 2},
    {"RedoMakesTheTextAgain", "", "system to:1 type:X undo undo redo", false, "F+F+F+F", 1, 1},
    {"RedoThenRedoesTheEdit", "", "system to:1 type:X undo undo redo redo", false, "FX+F+F+F", 2,
     2},
    {"BackspaceAtTheEnd", "", "system bs", false, "F+F+F+", 6, 6},
    {"BackspaceAtTheStartLeavesTheSystem", "", "system to:0 bs", true, "F+F+F+F", 0, 0},
    {"PasteOverASelection", "", "dragon to:2 sel:5 paste:[F]", false, "FX[F]++-FX-YF+", 5, 5},
    {"CtrlBackspace", "", "dragon wdel-", false, "FX+YF++-FX-YF", 13, 13},
    {"CtrlDelete", "", "dragon to:3 wdel+", false, "FX+++-FX-YF+", 3, 3},
    {"RemovingTheSelection", "", "dragon to:0 sel:8 cut", false, "FX-YF+", 0, 0},
    {"DoubleClickSelectsAWordOfTheExpansion", "", "dragon word@:9", true, "FX+YF++-FX-YF+", 10,
     8},
    // Replacing the whole text (a file opened) puts the system away in one
    // edit, without building it.
    {"ReplacingTheWholeText", "", "system text:xyz", false, "xyz", 3, 3},
    {"ReplacingTheWholeTextIsUndoneToTheSystem", "", "system to:2 text:xyz undo", true, "F+F+F+F",
     2, 2},
    {"ReplacingTheWholeTextRedone", "", "system text:xyz undo redo", false, "xyz", 3, 3},
    {"ClearingIsUndoneToTheSystem", "", "system text: undo", true, "F+F+F+F", 7, 7},
};

INSTANTIATE_TEST_SUITE_P(Rows, SystemSteps, testing::ValuesIn(kSystemCases),
                         [](const testing::TestParamInfo<SystemCase>& info) {
                           return std::string(info.param.Name);
                         });

// Every edit of a system too long for text is refused before anything
// changes: the system, the cursor, the selection and the history.
class TooLongToEdit : public testing::TestWithParam<const char*> {};

TEST_P(TooLongToEdit, IsRefusedAndChangesNothing) {
  FieldModel field;
  field.ReplaceAll("old");
  field.SetSystem(kDragon40);
  ASSERT_GT(field.Size(), size_t{1} << 40);
  field.MoveTo(100, Selecting::No);
  field.MoveTo(90, Selecting::Yes);
  try {
    RunScript(field, GetParam());
    FAIL() << "not refused";
  } catch (const SystemNotText& error) {
    EXPECT_EQ(error.Why, SystemNotText::Reason::TooLong);
  }
  EXPECT_NE(field.System(), nullptr);
  EXPECT_EQ(field.Cursor(), 90u);
  EXPECT_EQ(field.Anchor(), 100u);
  EXPECT_FALSE(field.CanRedo());
  field.Undo();
  EXPECT_EQ(field.System(), nullptr);
  EXPECT_EQ(field.Slice(0, field.Size()), "old") << "the history is as it was";
}

INSTANTIATE_TEST_SUITE_P(Edits, TooLongToEdit,
                         testing::Values("type:F", "paste:[F]", "bs", "del", "cut", "wdel+",
                                         "wdel-"));

TEST(FieldSystem, AnEditAtTheLimitMakesTextAndOneByteMoreIsRefused) {
  // F=FF doubles: 2^28 bytes from "F" after 28 rounds, one more with "F+".
  const LSystem doubling{"F", {{'F', "FF"}}};
  FieldModel over;
  over.SetSystem({{"F+", doubling.Rules}, 28});
  ASSERT_EQ(over.Size(), kMaxSystemTextBytes + 1);
  EXPECT_THROW(over.Type("+"), SystemNotText);
  EXPECT_NE(over.System(), nullptr);
#ifndef CHEREPAKHA_SANITIZED
  // A quarter of a gigabyte, built for real.
  FieldModel at;
  at.SetSystem({doubling, 28});
  ASSERT_EQ(at.Size(), kMaxSystemTextBytes);
  at.Type("+");
  EXPECT_EQ(at.System(), nullptr);
  EXPECT_EQ(at.Size(), kMaxSystemTextBytes + 1);
  EXPECT_EQ(at.Slice(kMaxSystemTextBytes - 2, 3), "FF+");
#endif
}

TEST(FieldSystem, CopiesAtMostTheLimit) {
  FieldModel field;
  field.SetSystem(kDragon40);
  struct Row {
    size_t From;
    size_t To;
    bool Copyable;
  };
  const size_t far = size_t{1} << 40;
  const Row rows[] = {
      {0, 0, true},
      {far, far + kMaxSystemTextBytes, true},
      {far, far + kMaxSystemTextBytes + 1, false},
      {far + kMaxSystemTextBytes + 1, far, false},  // selected leftwards
      {0, field.Size(), false},
  };
  for (const Row& row : rows) {
    field.Select(row.From, row.To);
    EXPECT_EQ(field.SelectionCopyable(), row.Copyable) << row.From << " to " << row.To;
  }
  // A text copies whatever it holds: it is in memory already.
  FieldModel text;
  text.ReplaceAll(std::string(1000, 'F'));
  text.SelectAll();
  EXPECT_TRUE(text.SelectionCopyable());
}

TEST(FieldSystem, StoppedWhileMakingTextChangesNothing) {
  // 4^10 bytes, read in pieces: the progress is told more than once.
  const LSystemExpansion system{{"F", {{'F', "FFFF"}}}, 10};
  std::vector<uint64_t> told;
  FieldModel field;
  field.SetSystem(system);
  // Built as the window builds it, telling its progress.
  const auto buildTelling = [&](FieldProgress progress) {
    field.SetTextSource([progress](const LSystemExpansion& expansion, size_t size) {
      return SystemTextBytes(expansion, size, progress);
    });
  };
  buildTelling([&](uint64_t done, uint64_t total) {
    EXPECT_EQ(total, uint64_t{1} << 20);
    told.push_back(done);
    return told.size() < 2;
  });
  field.MoveTo(5, Selecting::No);
  try {
    field.Type("+");
    FAIL() << "not stopped";
  } catch (const SystemNotText& error) {
    EXPECT_EQ(error.Why, SystemNotText::Reason::Stopped);
  }
  EXPECT_NE(field.System(), nullptr);
  EXPECT_EQ(field.Cursor(), 5u);
  EXPECT_FALSE(field.ReadOnly()) << "editable again once stopped";

  told.clear();
  buildTelling([&](uint64_t done, uint64_t) {
    told.push_back(done);
    return true;
  });
  field.Type("+");
  EXPECT_EQ(field.System(), nullptr);
  EXPECT_EQ(field.Slice(4, 3), "F+F");
  ASSERT_GE(told.size(), 2u);
  EXPECT_EQ(told.front(), 0u);
  EXPECT_EQ(told.back(), uint64_t{1} << 20);
}

// The window builds a long system's text on a thread of its own: the edit
// is put off by its text source, changing nothing, and the field waits
// read-only; run again with the text built elsewhere, it lands as it would
// have in place, and undo takes it back the same way.
TEST(FieldSystem, AnEditPutOffForItsTextLandsAsOneMadeInPlace) {
  const LSystemExpansion system{{"F", {{'F', "F+F-"}}}, 8};
  FieldModel inPlace;
  FieldModel elsewhere;
  for (FieldModel* field : {&inPlace, &elsewhere}) {
    field->ReplaceAll("old");
    field->SetSystem(system);
    field->Select(9, 5);
  }
  inPlace.Type("[]");

  int asked = 0;
  std::string built;
  elsewhere.SetTextSource([&](const LSystemExpansion& expansion, size_t size) -> std::string {
    ++asked;
    EXPECT_EQ(expansion, system);
    EXPECT_EQ(size, elsewhere.Size());
    if (built.empty()) throw SystemNotText(SystemNotText::Reason::Stopped);
    return std::move(built);
  });
  try {
    elsewhere.Type("[]");
    FAIL() << "not put off";
  } catch (const SystemNotText& error) {
    EXPECT_EQ(error.Why, SystemNotText::Reason::Stopped);
  }
  EXPECT_EQ(asked, 1);
  EXPECT_NE(elsewhere.System(), nullptr);
  EXPECT_EQ(elsewhere.Cursor(), 5u);
  EXPECT_EQ(elsewhere.Anchor(), 9u);
  EXPECT_FALSE(elsewhere.CanRedo());

  // Waiting for the text, as the window builds it, nothing gets in.
  elsewhere.WaitForText(true);
  EXPECT_TRUE(elsewhere.ReadOnly());
  elsewhere.Type("x");
  elsewhere.MoveTo(0, Selecting::No);
  elsewhere.Undo();
  EXPECT_EQ(asked, 1);
  EXPECT_NE(elsewhere.System(), nullptr);
  EXPECT_EQ(elsewhere.Cursor(), 5u);
  built = SystemTextBytes(system, elsewhere.Size(), {});
  elsewhere.WaitForText(false);
  EXPECT_FALSE(elsewhere.ReadOnly());

  elsewhere.Type("[]");
  EXPECT_EQ(asked, 2);
  for (int undo = 0; undo < 3; ++undo) {
    const std::string step = "after " + std::to_string(undo) + " undos";
    ASSERT_EQ(elsewhere.System() == nullptr, inPlace.System() == nullptr) << step;
    EXPECT_EQ(elsewhere.Slice(0, elsewhere.Size()), inPlace.Slice(0, inPlace.Size())) << step;
    EXPECT_EQ(elsewhere.Cursor(), inPlace.Cursor()) << step;
    EXPECT_EQ(elsewhere.Anchor(), inPlace.Anchor()) << step;
    elsewhere.Undo();
    inPlace.Undo();
  }
  EXPECT_EQ(elsewhere.Slice(0, elsewhere.Size()), "old");
}

// Word moves on a system without boundaries stop after kMaxWordWalk bytes.
TEST(FieldSystem, WordMovesOnAWordOfBillionsOfBytesAreBounded) {
  FieldModel field;
  field.SetSystem({{"F", {{'F', "FF"}}}, 32});
  const size_t size = field.Size();
  ASSERT_EQ(size, size_t{1} << 32);
  const size_t walk = FieldModel::kMaxWordWalk;
  EXPECT_EQ(field.NextWord(0), walk);
  EXPECT_EQ(field.NextWord(size - 10), size) << "the real end comes first";
  EXPECT_EQ(field.PreviousWord(size), size - walk);
  EXPECT_EQ(field.PreviousWord(10), 0u);
  field.SelectWordAt(size / 2);
  EXPECT_LE(field.SelectionEnd() - field.SelectionStart(), walk);
  EXPECT_LE(field.SelectionStart(), size / 2);
  EXPECT_GE(field.SelectionEnd(), size / 2);
  // Ctrl+Backspace: the stretch would have to become text, which is refused.
  field.MoveTo(size / 2, Selecting::No);
  EXPECT_THROW(field.DeleteWordBackward(), SystemNotText);
  EXPECT_EQ(field.Size(), size);
}

// Whether `pos` lies on a character boundary of `text`, found by decoding it
// from its start.
bool IsBoundary(const std::string& text, size_t pos) {
  size_t at = 0;
  while (at < pos) {
    at += DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()) + at, text.size() - at)
              .Length;
  }
  return at == pos;
}

// Where a word move stops because it has walked far enough, it stops on a
// character's boundary, as everywhere else: on a word of characters of two,
// three or four bytes, kMaxWordWalk bytes from the start may fall inside
// one.
TEST(FieldSystem, WordMovesCutShortStopOnABoundary) {
  const LSystemExpansion rows[] = {
      {{"Y", {{'Y', "YжY"}}}, 16},
      {{"Y", {{'Y', "Y€Y"}}}, 16},
      {{"Y", {{'Y', "Y\xF0\x9D\x84\x9EY"}}}, 15},
  };
  const size_t walk = FieldModel::kMaxWordWalk;
  int cutInside = 0;
  for (const LSystemExpansion& system : rows) {
    const std::string built = Expand(system.System, system.Rounds);
    SCOPED_TRACE(system.System.Rules[0].Replacement + ", " + std::to_string(built.size()) +
                 " bytes");
    ASSERT_GT(built.size(), 2 * walk);
    FieldModel field;
    field.SetSystem(system);
    const size_t middle = field.CharStart(built.size() / 2);
    const size_t size = built.size();
    for (const size_t limit : {walk, middle + walk, middle - walk, size - walk}) {
      if (!IsBoundary(built, limit)) ++cutInside;
    }
    for (const size_t from : {size_t{0}, middle}) {
      const size_t next = field.NextWord(from);
      EXPECT_TRUE(IsBoundary(built, next)) << "after " << from << ": " << next;
      EXPECT_GT(next, from);
      EXPECT_LE(next - from, walk);
    }
    for (const size_t from : {middle, size}) {
      const size_t previous = field.PreviousWord(from);
      EXPECT_TRUE(IsBoundary(built, previous)) << "before " << from << ": " << previous;
      EXPECT_LT(previous, from);
      EXPECT_LE(from - previous, walk);
    }
    field.SelectWordAt(middle);
    EXPECT_TRUE(IsBoundary(built, field.Anchor())) << field.Anchor();
    EXPECT_TRUE(IsBoundary(built, field.Cursor())) << field.Cursor();
  }
  EXPECT_GT(cutInside, 0) << "no walk here is cut inside a character";
}

// A click borrows an empty text and the field, read-only meanwhile, still
// shows the system; nothing of the expansion is copied.
TEST(FieldSystem, LendsAnEmptyTextWhileShowingTheSystem) {
  FieldModel field;
  field.ReplaceAll("F+F");
  field.SetSystem(kDragon40);
  const size_t size = field.Size();
  std::string borrower = "left over";
  field.Lend(borrower);
  EXPECT_TRUE(borrower.empty());
  EXPECT_TRUE(field.ReadOnly());
  EXPECT_EQ(field.Size(), size);
  EXPECT_EQ(field.Slice(0, 5), "FX+YF");
  field.Type("x");
  field.Undo();
  EXPECT_EQ(field.Size(), size) << "no edit while lent";
  field.TakeBack();
  EXPECT_FALSE(field.ReadOnly());
  EXPECT_EQ(field.Size(), size);
  field.Undo();
  EXPECT_EQ(field.Slice(0, field.Size()), "F+F");
}

// A click borrows the field's content: a shown system as its L-system, a
// text as the field's own buffer. Either way the field stays read-only and
// unchanged until it takes the content back, and the borrower's old content
// goes.
TEST(FieldSystem, LendsItsContentForAClick) {
  for (const bool showsSystem : {false, true}) {
    SCOPED_TRACE(showsSystem ? "a system" : "a text");
    FieldModel field;
    std::string text(100000, 'F');
    text.reserve(200000);  // room for typing: ReplaceAll takes the buffer
    const char* buffer = text.data();
    field.ReplaceAll(std::move(text));
    if (showsSystem) field.SetSystem(kDragon40);
    const size_t size = field.Size();
    CommandContent borrower =
        showsSystem ? CommandContent::FromText("left over") : CommandContent::FromSystem(kDragon40);
    field.LendContent(borrower);
    if (showsSystem) {
      EXPECT_EQ(borrower, CommandContent::FromSystem(kDragon40));
    } else {
      ASSERT_NE(borrower.Text(), nullptr);
      EXPECT_EQ(borrower.Text()->data(), buffer) << "the text was copied";
      EXPECT_EQ(borrower.Text()->size(), size);
    }
    EXPECT_TRUE(field.ReadOnly());
    field.Type("x");
    field.Undo();
    EXPECT_EQ(field.Size(), size) << "no edit while lent";
    field.TakeBack();
    EXPECT_FALSE(field.ReadOnly());
    EXPECT_EQ(field.Size(), size);
    EXPECT_EQ(field.System() != nullptr, showsSystem);
    if (!showsSystem) {
      EXPECT_EQ(borrower, CommandContent()) << "the field took its bytes back";
    }
    // Undo takes back the system, or the text's replacing the empty one.
    field.Undo();
    EXPECT_EQ(field.Size(), showsSystem ? 100000u : 0u) << "editable again";
  }
}

TEST(FieldSystem, CountsNonAsciiBytesFromTheRules) {
  struct Row {
    LSystemExpansion System;
    size_t NonAscii;
  };
  const Row rows[] = {
      {kDragon40, 0},
      // 'ж' is two bytes; X doubles each round.
      {{{"Xж", {{'X', "XжX"}}}, 3}, 2 * 7 + 2},
      // A rule for a byte that never occurs counts nothing.
      {{{"F", {{'G', "ж"}}}, 5}, 0},
      // Erased in the first round.
      {{{"ж", {{'\xd0', ""}, {'\xb6', ""}}}, 1}, 0},
  };
  for (const Row& row : rows) {
    FieldModel field;
    field.SetSystem(row.System);
    EXPECT_EQ(field.NonAsciiBytes(), row.NonAscii) << row.System.System.Axiom;
  }
}

}  // namespace
}  // namespace cherepakha
