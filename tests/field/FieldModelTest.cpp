#include "FieldModel.h"

#include <cstdint>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "FieldScript.h"
#include "Sanitized.h"

namespace cherepakha {
namespace {

struct ModelCase {
  const char* Name;
  const char* Start;  // the text before the script, cursor at its end
  const char* Script;
  const char* Text;
  size_t Cursor;
  size_t Anchor;
};

void PrintTo(const ModelCase& c, std::ostream* os) {
  *os << c.Name;
}

class Model : public testing::TestWithParam<ModelCase> {};

TEST_P(Model, ScriptEndsWithTextCursorAndAnchor) {
  const ModelCase& c = GetParam();
  FieldModel field;
  field.ReplaceAll(c.Start);
  RunScript(field, c.Script);
  EXPECT_EQ(field.Slice(0, field.Size()), c.Text);
  EXPECT_EQ(field.Cursor(), c.Cursor);
  EXPECT_EQ(field.Anchor(), c.Anchor);
}

// Byte offsets: 'ж' and 'ё' take two bytes each, '😀' four.
const ModelCase kModelCases[] = {
    // Typing, deleting, moving.
    {"TypeAtEnd", "F+", "type:F", "F+F", 3, 3},
    {"TypeInMiddle", "FF", "to:1 type:+", "F+F", 2, 2},
    {"TypeReplacesSelection", "abcd", "to:1 sel:3 type:X", "aXd", 2, 2},
    {"BackspaceTakesAWholeCharacter", "aж", "bs", "a", 1, 1},
    {"DeleteTakesAWholeCharacter", "жa", "to:0 del", "a", 0, 0},
    {"BackspaceAtStartDoesNothing", "ab", "to:0 bs", "ab", 0, 0},
    {"DeleteAtEndDoesNothing", "ab", "del", "ab", 2, 2},
    {"BackspaceRemovesSelection", "abcd", "to:3 sel:1 bs", "ad", 1, 1},
    {"LeftStepsOverFourByteCharacter", "a😀", "left", "a😀", 1, 1},
    {"RightStepsOverTwoByteCharacter", "жё", "to:0 right", "жё", 2, 2},
    {"MovePastEndStopsAtEnd", "ab", "to:9", "ab", 2, 2},
    {"SelectAll", "abc", "to:1 all", "abc", 3, 0},
    // Words, as the platform's line edit walks them: punctuation is a word of
    // its own, spaces after a word belong to it.
    {"NextWordStopsBeforeBracket", "FF[+F]", "to:0 word+", "FF[+F]", 2, 2},
    {"NextWordCrossesPunctuationRun", "FF[+F]", "to:2 word+", "FF[+F]", 4, 4},
    {"NextWordSkipsTrailingSpaces", "ab  cd", "to:0 word+", "ab  cd", 4, 4},
    {"PreviousWordSkipsSpacesFirst", "ab  cd", "to:4 word-", "ab  cd", 0, 0},
    {"PreviousWordInCyrillic", "один два", "word-", "один два", 9, 9},
    {"DoubleClickSelectsWord", "ab cd ef", "word@:4", "ab cd ef", 5, 3},
    {"DoubleClickOnSpaceSelectsPreviousWord", "ab cd", "word@:2", "ab cd", 2, 0},
    {"DoubleClickOnPunctuation", "F[+]F", "word@:2", "F[+]F", 4, 1},
    // Ctrl+Delete and Ctrl+Backspace extend the selection by a word first.
    {"CtrlDeleteTakesTheWordAhead", "ab cd ef", "to:4 wdel+", "ab cef", 4, 4},
    {"CtrlDeleteExtendsTheSelection", "ab cd ef", "to:3 sel:4 wdel+", "ab ef", 3, 3},
    {"CtrlDeleteOverAnEmptiedSelectionTakesACharacter", "F-FXY[", "to:2 sel:1 wdel+", "F-XY[", 2,
     2},
    {"CtrlBackspaceOverAnEmptiedSelectionTakesNothing", "ab cd ef", "to:3 sel:4 wdel-", "ab cd ef",
     3, 3},
    {"CtrlBackspaceAtTheStartTakesNothing", "ab", "to:0 wdel-", "ab", 0, 0},
    {"CtrlBackspaceTakesTheWordBehind", "ab cd ef", "to:5 wdel-", "ab  ef", 3, 3},
    // Bytes that an edit joins into one character around the cursor: "€" is
    // E2 82 AC. The cursor goes after the character, never inside it.
    {"TypingThatCompletesACharacter", "\xAC", "to:0 type:\xE2\x82", "€", 3, 3},
    {"DeleteThatJoinsACharacter", "\xE2\x82X\xAC", "to:2 del", "€", 3, 3},
    {"BackspaceThatJoinsACharacter", "\xE2\x82X\xAC", "to:3 bs", "€", 3, 3},
    {"RedoOfAJoin", "\xE2\x82X\xAC", "to:2 del undo redo", "€", 3, 3},
    {"TypingThatCompletesACharacterEndsItsRun", "\xAC", "to:0 type:\xE2 type:\x82 type:F undo", "€",
     3, 3},
    // Undo and redo.
    {"TypingIsUndoneTogether", "", "type:a type:b type:c undo", "", 0, 0},
    {"MoveSeparatesTyping", "", "type:a type:b left type:c undo", "ab", 1, 1},
    {"BackspacesAreUndoneTogether", "abcd", "bs bs bs undo", "abcd", 4, 4},
    {"DeletesAreUndoneTogether", "abcd", "to:0 del del undo", "abcd", 0, 0},
    {"BackspaceAfterTypingIsApart", "ab", "type:c bs undo", "abc", 3, 3},
    {"UndoRestoresSelection", "abcd", "to:1 sel:3 type:X undo", "abcd", 3, 1},
    {"RedoAfterUndo", "ab", "type:c undo redo", "abc", 3, 3},
    {"RedoOfRemoval", "abcd", "to:1 sel:3 cut undo redo", "ad", 1, 1},
    {"NewEditForgetsRedo", "ab", "type:c undo type:d redo", "abd", 3, 3},
    {"PasteIsUndoneApartFromTyping", "", "type:a paste:xyz undo", "a", 1, 1},
    {"PasteOverSelectionIsOneEdit", "abcd", "to:1 sel:3 paste:XY undo", "abcd", 3, 1},
    {"UndoAtStartDoesNothing", "ab", "undo undo", "", 0, 0},
    {"RedoWithNothingToRedo", "ab", "redo", "ab", 2, 2},
    {"SeparateEndsATypingRun", "", "type:a sep type:b undo", "a", 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Rows, Model, testing::ValuesIn(kModelCases),
                         [](const testing::TestParamInfo<ModelCase>& info) {
                           return std::string(info.param.Name);
                         });

TEST(FieldModel, ReplaceAllTakesTheBufferAndIsUndoneAsOneEdit) {
  FieldModel field;
  field.Type("old");
  std::string bytes(100000, 'F');
  // With room for typing the buffer is taken as it is.
  bytes.reserve(200000);
  const char* buffer = bytes.data();
  field.ReplaceAll(std::move(bytes));
  std::string lent;
  field.Lend(lent);
  EXPECT_EQ(lent.data(), buffer) << "the new text was copied";
  field.TakeBack();
  field.Undo();
  EXPECT_EQ(field.Slice(0, field.Size()), "old");
  field.Redo();
  EXPECT_EQ(field.Size(), 100000u);
}

TEST(FieldModel, IgnoresEditsWhileLent) {
  FieldModel field;
  field.Type("F+F");
  std::string lent;
  field.Lend(lent);
  field.Type("x");
  field.Backspace();
  field.Undo();
  field.SelectAll();
  EXPECT_EQ(lent, "F+F");
  EXPECT_EQ(field.Cursor(), 3u);
  field.TakeBack();
  EXPECT_EQ(field.Slice(0, 3), "F+F");
}

#ifndef CHEREPAKHA_SANITIZED
TEST(FieldModel, APasteThatDoesNotFitChangesNothing) {
  FieldModel field;
  field.Type("F+F-F");
  field.MoveTo(1, Selecting::No);
  field.MoveTo(3, Selecting::Yes);
  // A view of far more bytes than any machine holds; the field must fail to
  // make room before it reads a single one of them.
  const std::string_view huge("x", size_t{1} << 46);
  EXPECT_THROW(field.Paste(huge), std::bad_alloc);
  EXPECT_EQ(field.Slice(0, field.Size()), "F+F-F");
  EXPECT_EQ(field.Cursor(), 3u);
  EXPECT_EQ(field.Anchor(), 1u);
  field.Undo();
  EXPECT_EQ(field.Size(), 0u) << "the typing before is still the edit undone";
}
#endif

}  // namespace
}  // namespace cherepakha
