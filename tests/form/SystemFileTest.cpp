/*
 * Checks reading and writing of the system file format by comparing whole results, error texts
 * included. One table of well-formed files serves two tests: the first reads each row's bytes and
 * expects its value, the other writes that value, reads it back and writes it again. A second
 * table lists malformed files with the error and line each must give. The last test covers values
 * the writer must refuse because the reader would not get them back.
 */
#include "SystemFile.h"

#include <gtest/gtest.h>

#include <string>

namespace cherepakha {
namespace {

const LSystem kDragon{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}};

struct GoodFile {
  const char* Exercises;
  std::string Bytes;
  // The expected value: axiom and rules, then rounds, then ahead and right. Rows put {} where the
  // file has no such line and "" where the line is there with nothing after its space.
  SystemFile File;
};

// A value starts right after the keyword's one space and runs to the line end. In "rule ==F " the
// first '=' is therefore the symbol, the second the separator, and the replacement is "F " with
// its space. Without an iterations line the rounds are 0.
const GoodFile kGoodFiles[] = {
    {"the dragon with everything",
     "# the dragon curve\naxiom FX\nrule X=X+YF+\nrule Y=-FX-Y\niterations 30\nahead 0.01\nright 90\n",
     {{kDragon, 30}, "0.01", "90"}},
    {"an axiom alone: no rules, 0 rounds, no step or angle", "axiom F+F", {{{"F+F", {}}, 0}, {}, {}}},
    {"CR LF line ends, comments and empty lines anywhere",
     "\r\n#\r\naxiom FX\r\n\r\n# rules:\r\nrule X=X+YF+\r\nrule Y=-FX-Y\r\niterations 2\r\n",
     {{kDragon, 2}, {}, {}}},
    {"values byte for byte: spaces kept, an empty axiom, '=' and UTF-8 rewritten",
     "axiom \nrule ==F \nrule b=\xd0\x96\nrule a=\nright  -90 \nahead \n",
     {{{"", {{'=', "F "}, {'b', "\xd0\x96"}, {'a', ""}}}, 0}, "", " -90 "}},
    {"a later rule for the same symbol stays after the earlier, which it overrides",
     "rule X=F\naxiom X\nrule X=FF\n",
     {{{"X", {{'X', "F"}, {'X', "FF"}}}, 0}, {}, {}}},
    {"items in any order, the largest number of rounds",
     "right 60\niterations 100000\naxiom F\n",
     {{{"F", {}}, 100000}, {}, "60"}},
};

TEST(SystemFileTest, GoodFilesRead) {
  for (const GoodFile& row : kGoodFiles) {
    SCOPED_TRACE(row.Exercises);
    const SystemFileRead read = ReadSystemFile(row.Bytes);
    // A failed ASSERT ends the whole test, so later rows are not tried. The message dereferences
    // Error only on failure, when it holds a text.
    ASSERT_FALSE(read.Error) << *read.Error;
    EXPECT_EQ(read.File, row.File);
  }
}

struct BadFile {
  const char* Exercises;
  std::string Bytes;
  // Counted from 1, with empty and comment lines included: "axiom F\n\nsteps 3\n" fails on 3. It
  // is 0 when no single line is to blame, as with a missing axiom.
  int Line;
  std::string Error;
};

// Repeating an item is an error even with the same value, as the second "iterations 1" shows.
// 100001 is one past the largest count accepted above.
const BadFile kBadFiles[] = {
    {"no axiom", "rule X=F\niterations 3\n", 0, "Нет аксиомы: нужна строка «axiom …»"},
    {"an empty file", "", 0, "Нет аксиомы: нужна строка «axiom …»"},
    {"a rule without '='", "axiom F\nrule X\n", 2, "Строка 2: нужно «символ=замена»"},
    {"a rule without a symbol", "# c\naxiom F\nrule =F\n", 3, "Строка 3: нужно «символ=замена»"},
    {"a symbol of two bytes", "axiom F\nrule XY=F\n", 2, "Строка 2: символ «XY» длиннее одного байта"},
    {"a Cyrillic symbol is two bytes", "axiom F\r\nrule Ж=F\r\n", 2,
     "Строка 2: символ «Ж» длиннее одного байта"},
    {"an unknown keyword", "axiom F\n\nsteps 3\n", 3,
     "Строка 3: нужно «axiom …», «rule …», «iterations …», «ahead …» или «right …»"},
    {"a keyword without its space", "axiom F\nright\n", 2,
     "Строка 2: нужно «axiom …», «rule …», «iterations …», «ahead …» или «right …»"},
    {"a keyword in capitals", "AXIOM F\n", 1,
     "Строка 1: нужно «axiom …», «rule …», «iterations …», «ahead …» или «right …»"},
    {"a space before the keyword", " axiom F\n", 1,
     "Строка 1: нужно «axiom …», «rule …», «iterations …», «ahead …» или «right …»"},
    {"a second axiom", "axiom F\n#\naxiom X\n", 3, "Строка 3: аксиома уже задана в строке 1"},
    {"a second iterations", "iterations 1\naxiom F\niterations 1\n", 3,
     "Строка 3: число шагов уже задано в строке 1"},
    {"a second ahead", "axiom F\nahead 1\nahead 1\n", 3, "Строка 3: шаг уже задан в строке 2"},
    {"a second right", "right 1\naxiom F\nright 2\n", 3, "Строка 3: угол уже задан в строке 1"},
    {"rounds over the limit", "axiom F\niterations 100001\n", 2,
     "Строка 2: число шагов: нужно целое число от 0 до 100 000"},
    {"rounds with a sign", "axiom F\niterations +3\n", 2,
     "Строка 2: число шагов: нужно целое число от 0 до 100 000"},
    {"rounds with a space after", "axiom F\niterations 3 \n", 2,
     "Строка 2: число шагов: нужно целое число от 0 до 100 000"},
    {"empty rounds", "axiom F\niterations \n", 2,
     "Строка 2: число шагов: нужно целое число от 0 до 100 000"},
    {"the first mistake counts", "axiom F\nrule X\nfoo\n", 2, "Строка 2: нужно «символ=замена»"},
};

TEST(SystemFileTest, BadFilesNameTheirLine) {
  for (const BadFile& row : kBadFiles) {
    SCOPED_TRACE(row.Exercises);
    const SystemFileRead read = ReadSystemFile(row.Bytes);
    ASSERT_TRUE(read.Error);
    EXPECT_EQ(*read.Error, row.Error);
    EXPECT_EQ(read.ErrorLine, row.Line);
    // Holds even where earlier lines were good: "axiom F\nrule X\n" must not leave the axiom F
    // behind.
    EXPECT_EQ(read.File, SystemFile{}) << "a bad file gives nothing";
  }
}

TEST(SystemFileTest, WrittenFilesReadBackAndWriteAgainByteForByte) {
  for (const GoodFile& row : kGoodFiles) {
    SCOPED_TRACE(row.Exercises);
    // Starts from the value, not from the row's bytes, since comments, CR LF ends and the order of
    // items are not part of it and cannot come back.
    const SystemFileWrite written = WriteSystemFile(row.File);
    ASSERT_FALSE(written.Error) << *written.Error;
    const SystemFileRead read = ReadSystemFile(written.Bytes);
    ASSERT_FALSE(read.Error) << *read.Error;
    EXPECT_EQ(read.File, row.File);
    EXPECT_EQ(WriteSystemFile(read.File).Bytes, written.Bytes);
  }
  // The loop compares the writer only with itself, so this pins the actual layout and item order.
  // It relies on the dragon staying the first row.
  EXPECT_EQ(WriteSystemFile(kGoodFiles[0].File).Bytes,
            "axiom FX\nrule X=X+YF+\nrule Y=-FX-Y\niterations 30\nahead 0.01\nright 90\n");
}

TEST(SystemFileTest, ValuesThatWouldNotReadBackAreRefused) {
  struct Row {
    SystemFile File;
    std::string Error;
  };
  // Each row spoils one value. An LF would cut it in two: the axiom "F\nF" would leave a second
  // line "F", which has no keyword. A CR at the end would merge with the line's LF, so "F\r" would
  // read back as "F".
  const Row rows[] = {
      {{{{"F\nF", {}}, 0}, {}, {}}, "Аксиома: значение с переводом строки не записать в файл системы"},
      {{{{"F", {{'X', "F\r"}}}, 0}, {}, {}},
       "Правило для «X»: значение, кончающееся возвратом каретки, не записать в файл системы"},
      {{{{"F", {{'\n', "F"}}}, 0}, {}, {}}, "Правило для перевода строки не записать в файл системы"},
      {{{{"F", {}}, kMaxRounds + 1}, {}, {}}, "Шагов больше 100000: такую систему не прочитать"},
      {{{{"F", {}}, 0}, "1\n", {}}, "Шаг: значение с переводом строки не записать в файл системы"},
      {{{{"F", {}}, 0}, {}, "90\r"},
       "Угол: значение, кончающееся возвратом каретки, не записать в файл системы"},
  };
  for (const Row& row : rows) {
    const SystemFileWrite written = WriteSystemFile(row.File);
    ASSERT_TRUE(written.Error);
    EXPECT_EQ(*written.Error, row.Error);
    // A refusal must not hand out the lines composed before the bad value.
    EXPECT_EQ(written.Bytes, "");
  }
  // A CR only counts before an LF, so one that ends the last line is read,
  // and could not be written back.
  EXPECT_EQ(ReadSystemFile("axiom F\r").File, (SystemFile{{{"F\r", {}}, 0}, {}, {}}));
  // A CR inside a value reads back as it was.
  const SystemFile inside{{{"F\rF", {{'\r', "\r+"}}}, 1}, {}, {}};
  // A refused write would show here too: its empty bytes read as a file without an axiom, which
  // gives an empty value.
  EXPECT_EQ(ReadSystemFile(WriteSystemFile(inside).Bytes).File, inside);
}

}  // namespace
}  // namespace cherepakha
