#pragma once

// Reading a classic ".l" collection of L-systems into its entries, each with
// the lines its parts stand on, without converting anything: what the file
// says, in the file's own alphabet, keywords and symbols folded to upper case.
//
//   Koch1 {            ; a comment runs to the end of the line
//     Angle 6          ; a turn is 360/6 degrees
//     Axiom F--F--F
//     F=F+F--F+F
//   }
//
// An entry is "Name {", its lines, and "}". Inside it a line is "Axiom s",
// "Angle N" (also "angle=6"), or a rule "c=string"; spaces around '=' are
// allowed and a value ends at the first space or tab, so stray text after it
// is ignored. Several rules for one symbol are kept in their order, to be
// concatenated; an empty rule ("F=") is kept too.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cherepakha {

// A text of the entry with the line it stands on (1-based).
struct EntryText {
  std::string Text;
  int Line = 0;
  bool operator==(const EntryText&) const = default;
};

// One rule as written: its symbol, its replacement and its line.
struct EntryRule {
  char Symbol = 0;
  std::string Replacement;
  int Line = 0;
  bool operator==(const EntryRule&) const = default;
};

// One entry as the file gives it. The last "Axiom" and the last "Angle"
// count; the angle's text is what follows the keyword, up to a space.
struct CollectionEntry {
  std::string Name;  // as written, trimmed: "Koch1"
  int Line = 0;      // the line of "Name {"
  std::optional<EntryText> Axiom;
  std::optional<EntryText> Angle;
  std::vector<EntryRule> Rules;  // in file order
  bool operator==(const CollectionEntry&) const = default;
};

// Why a file is no collection.
enum class CollectionMistake {
  NoEntries,          // not one entry in the file (Line 0)
  Unterminated,       // an entry without its '}' (Line: where it starts)
  RuleWithoutEquals,  // a line of an entry that is no keyword and has no '='
  OutsideEntry,       // text between entries that starts none
  NoName,             // "{" with no name before it
};

struct CollectionError {
  CollectionMistake Mistake = CollectionMistake::NoEntries;
  int Line = 0;      // 1-based; 0 only for NoEntries
  std::string Name;  // the entry that is unterminated
  bool operator==(const CollectionError&) const = default;
};

// The entries in file order, or the first mistake (and then no entries).
struct CollectionRead {
  std::vector<CollectionEntry> Entries;
  std::optional<CollectionError> Error;
};

// Reads a collection. Lines end at LF, a CR before it dropped, as elsewhere
// in the program; a file ending in LF has no empty line after it. Any bytes
// give entries or a mistake on a line the file has (or, with no entries at
// all, on none).
CollectionRead ReadCollection(std::string_view bytes);

// The first entry named `name`, compared in any case of ASCII letters
// ("koch1" finds "Koch1"); null when there is none.
const CollectionEntry* FindEntry(const std::vector<CollectionEntry>& entries,
                                 std::string_view name);

}  // namespace cherepakha
