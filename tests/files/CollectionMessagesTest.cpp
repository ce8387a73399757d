/*
 * Compares the sentences built for refused entries, entry summaries, mistakes in a collection and
 * a missing entry with their exact wording in Russian and English. A table pairs each refusal
 * value with its two complete sentences, and one test runs every row through RefusalText in both
 * languages. The second test builds its values in place and checks the shorter texts. Nothing is
 * read from disk and no state is shared, so the rows and checks can run in any order.
 */
#include "CollectionMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace cherepakha {
namespace {

// One row of the table. The expected sentences include the entry's name, so they match only while
// the test passes "Koch3" to RefusalText.
struct RefusalWords {
  EntryRefusal Refusal;
  const char* Russian;  // the window's whole refusal for the entry "Koch3"
  const char* English;  // the renderer's
};

// Every refusal, with the words that name the symbol and what it means.
const RefusalWords kRefusals[] = {
    {{RefusalKind::NoAxiom, 0, 1, ""},
     "Запись «Koch3» не задает аксиому (Axiom) (строка 1)",
     "the entry 'Koch3' gives no axiom (Axiom) (line 1)"},
    {{RefusalKind::NoAngle, 0, 1, ""},
     "Запись «Koch3» не задает угол (Angle) (строка 1)",
     "the entry 'Koch3' gives no angle (Angle) (line 1)"},
    {{RefusalKind::BadAngle, 0, 2, "6.5"},
     "Запись «Koch3» задает угол «6.5»: нужно целое число от 1 до 1 000 000 (строка 2)",
     "the entry 'Koch3' gives the angle '6.5': it must be a whole number from 1 to 1000000 (line 2)"},
    {{RefusalKind::MoveWithoutDrawing, 'G', 3, "4"},
     "Запись «Koch3» использует G — шаг без рисования, которого у черепахи нет (строка 3)",
     "the entry 'Koch3' uses G, a move without drawing, which this turtle does not make (line 3)"},
    {{RefusalKind::MoveWithoutDrawing, 'M', 3, "4"},
     "Запись «Koch3» использует M — шаг без рисования, которого у черепахи нет (строка 3)",
     "the entry 'Koch3' uses M, a move without drawing, which this turtle does not make (line 3)"},
    {{RefusalKind::Reverse, '!', 4, "4"},
     "Запись «Koch3» использует ! — обмен поворотов местами, которого у черепахи нет (строка 4)",
     "the entry 'Koch3' uses !, which swaps the turns, and this turtle does not (line 4)"},
    {{RefusalKind::TurnByDegrees, '\\', 4, "4"},
     "Запись «Koch3» использует \\ — поворот на число градусов, которого у черепахи нет (строка 4)",
     "the entry 'Koch3' uses \\, a turn by a number of degrees, which this turtle does not make "
     "(line 4)"},
    {{RefusalKind::TurnByDegrees, '/', 4, "4"},
     "Запись «Koch3» использует / — поворот на число градусов, которого у черепахи нет (строка 4)",
     "the entry 'Koch3' uses /, a turn by a number of degrees, which this turtle does not make "
     "(line 4)"},
    {{RefusalKind::ScaleStep, '@', 5, "4"},
     "Запись «Koch3» использует @ — изменение шага, которого у черепахи нет (строка 5)",
     "the entry 'Koch3' uses @, which scales the step, and this turtle does not (line 5)"},
    {{RefusalKind::OddTurnAround, '|', 5, "5"},
     "Запись «Koch3» использует | — разворот, которого не сложить из поворотов на 360/5 градусов "
     "(строка 5)",
     "the entry 'Koch3' uses |, a turn about, which no number of turns of 360/5 degrees makes "
     "(line 5)"},
    {{RefusalKind::TurnAroundRewritten, '|', 6, "4"},
     "Запись «Koch3» задает правило для | — разворота, который черепаха делает поворотами, и "
     "правило к ним не применить (строка 6)",
     "the entry 'Koch3' gives | a rule, and its turn about is made of turns that no rule can keep "
     "(line 6)"},
    {{RefusalKind::TurnAroundTooLong, '|', 2, "1000000"},
     "Запись «Koch3» использует | так часто, что развороты поворотами на 360/1000000 градусов "
     "слишком длинны (строка 2)",
     "the entry 'Koch3' uses | so often that its turns of 360/1000000 degrees are too long (line 2)"},
    {{RefusalKind::DrawsUnlikeF, 'D', 7, ""},
     "Запись «Koch3» переписывает D иначе, чем F, а черепаха рисует только F (строка 7)",
     "the entry 'Koch3' rewrites D unlike F, and this turtle draws with F alone (line 7)"},
};

// Whole strings are compared, so a changed dash, quotation mark or space fails too. The trace
// prints the English sentence to show which row failed.
TEST(CollectionMessagesTest, EveryRefusalInBothLanguages) {
  for (const RefusalWords& row : kRefusals) {
    SCOPED_TRACE(row.English);
    EXPECT_EQ(RefusalText("Koch3", row.Refusal, Language::Russian), row.Russian);
    EXPECT_EQ(RefusalText("Koch3", row.Refusal, Language::English), row.English);
  }
}

TEST(CollectionMessagesTest, ShortLinesAndMistakes) {
  // The 8 is the number of rounds that the summaries below report; the "60" does not appear in
  // them.
  const EntryConversion drawn = ConvertedEntry{{{"F", {}}, 8}, "60"};
  const EntryConversion refused = EntryRefusal{RefusalKind::MoveWithoutDrawing, 'G', 3, "4"};
  EXPECT_EQ(EntrySummaryText(drawn, Language::Russian), "рисуется, шагов: 8");
  EXPECT_EQ(EntrySummaryText(drawn, Language::English), "draws, 8 rounds");
  // The summary keeps the reason but drops the entry's name and the line number, 3 here, which
  // RefusalText includes.
  EXPECT_EQ(EntrySummaryText(refused, Language::Russian),
            "не рисуется: использует G — шаг без рисования, которого у черепахи нет");
  // The line break in the name must come out as the four visible characters \x0a, so that the
  // message stays on one line.
  EXPECT_EQ(CollectionMistakeText({CollectionMistake::Unterminated, 4, "B\n"}, Language::Russian),
            "Строка 4: у записи «B\\x0a» нет «}»");
  // With no name to quote, the message identifies the entry by its line alone.
  EXPECT_EQ(CollectionMistakeText({CollectionMistake::NoName, 2, ""}, Language::English),
            "line 2: an entry without a name before '{'");
  EXPECT_EQ(CollectionMistakeText({CollectionMistake::OutsideEntry, 9, ""}, Language::Russian),
            "Строка 9: текст вне записи: запись начинается с «Имя {»");
  EXPECT_EQ(MissingEntryText("Koch9", Language::Russian), "в файле нет записи «Koch9»");
}

}  // namespace
}  // namespace cherepakha
