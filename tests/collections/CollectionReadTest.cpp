/*
 * Checks ReadCollection and FindEntry against small collection files held as strings. One table
 * pairs whole files with the entries they must give, the other pairs faulty files with the single
 * mistake, line and name to be reported. Each table has one test that runs through it and traces
 * the row's description, so a failure says which row it was. Line numbers are part of every
 * expectation, so moving a line inside a row's text changes its expected values.
 */
#include "CollectionRead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cherepakha {
namespace {

struct GoodFile {
  const char* Exercises;
  std::string Bytes;
  std::vector<CollectionEntry> Entries;
};

const GoodFile kGoodFiles[] = {
    {"one entry as the format's files write it",
     "Koch1 {   ; a snowflake\n  Angle 6\n  Axiom F--F--F\n  F=F+F--F+F\n}\n",
     {{"Koch1", 1, EntryText{"F--F--F", 3}, EntryText{"6", 2}, {{'F', "F+F--F+F", 4}}}}},
    {"case folded, '=' after keywords, spaces around '=', stray text after values",
     "Tree{\r\naxiom -fr ; start\r\nangle=6; six\r\n  r = ff[+r] junk\r\n\tf=\r\n}\r\n",
     {{"Tree", 1, EntryText{"-FR", 2}, EntryText{"6", 3}, {{'R', "FF[+R]", 4}, {'F', "", 5}}}}},
    {"several rules for a symbol kept in order; the last axiom and angle count",
     "A {\nAxiom X\nX=F\nAngle 4\nX=+\nAXIOM Y\nangle 8\n}",
     {{"A", 1, EntryText{"Y", 6}, EntryText{"8", 7}, {{'X', "F", 3}, {'X', "+", 5}}}}},
    {"entries in file order, on one line and with comments and blank lines between",
     "; header\n\nOne { Axiom F } Two {Axiom G\n}\n; between\n  Three  Words {\n}\n",
     {{"One", 3, EntryText{"F", 3}, {}, {}},
      {"Two", 3, EntryText{"G", 3}, {}, {}},
      {"Three  Words", 6, {}, {}, {}}}},
    {"an empty axiom and an angle that is no number are the converter's business",
     "E {\nAxiom\nAngle six\n}\n",
     {{"E", 1, EntryText{"", 2}, EntryText{"six", 3}, {}}}},
    {"braces in a comment count for nothing; a symbol may be any byte",
     "B { ; }\n#=F#\x96 ; {\n}\n",
     {{"B", 1, {}, {}, {{'#', "F#\x96", 2}}}}},
};

TEST(CollectionReadTest, GoodFilesRead) {
  for (const GoodFile& row : kGoodFiles) {
    SCOPED_TRACE(row.Exercises);
    const CollectionRead read = ReadCollection(row.Bytes);
    // The message is evaluated only when the assertion fails, that is when Error holds a value to
    // dereference.
    ASSERT_FALSE(read.Error) << static_cast<int>(read.Error->Mistake) << " " << read.Error->Line;
    EXPECT_EQ(read.Entries, row.Entries);
  }
}

struct BadFile {
  const char* Exercises;
  std::string Bytes;
  CollectionError Error;
};

const BadFile kBadFiles[] = {
    {"an empty file", "", {CollectionMistake::NoEntries, 0, ""}},
    {"comments only", "; nothing\n\n  ; here\n", {CollectionMistake::NoEntries, 0, ""}},
    {"an entry without '}' at the end of the file", "A {\nAxiom F\n}\nB {\nAxiom F\n",
     {CollectionMistake::Unterminated, 4, "B"}},
    {"an entry opened inside another", "A {\nAxiom F\nB {\n}\n",
     {CollectionMistake::Unterminated, 1, "A"}},
    {"a rule without '='", "A {\nAngle 4\nF+F\n}\n", {CollectionMistake::RuleWithoutEquals, 3, ""}},
    {"a symbol of two letters is a rule without '=' too", "A {\nFF=F\n}\n",
     {CollectionMistake::RuleWithoutEquals, 2, ""}},
    {"text between entries", "A {\n}\nAxiom F\n", {CollectionMistake::OutsideEntry, 3, ""}},
    {"a stray '}'", "A {\n}\n}\n", {CollectionMistake::OutsideEntry, 3, ""}},
    {"a name on a line, its brace on the next", "A\n{\n}\n", {CollectionMistake::OutsideEntry, 1, ""}},
    {"no name before '{'", "A {\n}\n  { Axiom F }\n", {CollectionMistake::NoName, 3, ""}},
    {"the first mistake counts, not an unterminated entry after it", "A {\nF\n",
     {CollectionMistake::RuleWithoutEquals, 2, ""}},
};

TEST(CollectionReadTest, BadFilesNameTheMistakeAndLine) {
  for (const BadFile& row : kBadFiles) {
    SCOPED_TRACE(row.Exercises);
    const CollectionRead read = ReadCollection(row.Bytes);
    ASSERT_TRUE(read.Error);
    EXPECT_EQ(*read.Error, row.Error);
    // Entries completed before the mistake are dropped too, such as A in the row where only B is
    // unterminated.
    EXPECT_TRUE(read.Entries.empty());
  }
}

TEST(CollectionReadTest, FindsAnEntryByNameInAnyCase) {
  const CollectionRead read = ReadCollection("Koch {\n}\nkoch {\n}\nDragon {\n}\n");
  ASSERT_FALSE(read.Error);
  // Compared by address: Koch and koch both match, and the first in the file must win.
  EXPECT_EQ(FindEntry(read.Entries, "KOCH"), &read.Entries[0]);
  EXPECT_EQ(FindEntry(read.Entries, "dragon"), &read.Entries[2]);
  EXPECT_EQ(FindEntry(read.Entries, "Drago"), nullptr);
  EXPECT_EQ(FindEntry(read.Entries, ""), nullptr);
}

}  // namespace
}  // namespace cherepakha
