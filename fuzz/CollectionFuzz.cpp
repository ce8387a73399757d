// Arbitrary bytes as a ".l" collection: reading gives entries, or a mistake
// on a line the file has (on none only for a file without entries), never
// both. Every entry converts into a system that this program can draw and
// keep, or is refused on a line of its own, in words in both languages.
// A converted system holds none of the format's symbols that the turtle
// lacks, opens at a round count whose expansion has at most a million
// commands (or at 0), carries an angle that the field reads back as 360/N,
// and reads back from the system file it is saved as.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "CollectionMessages.h"
#include "CollectionRead.h"
#include "EntryConversion.h"
#include "FieldRead.h"
#include "LSystemWalk.h"
#include "SystemFile.h"

namespace {

using namespace std::string_view_literals;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "CollectionFuzz: %s\n", what);
  std::abort();
}

// The number of lines as the reader counts them: a last line without LF is
// one, and a file ending in LF has no empty line after it.
int LineCount(std::string_view bytes) {
  int lines = 0;
  for (const char c : bytes) lines += c == '\n' ? 1 : 0;
  if (!bytes.empty() && bytes.back() != '\n') ++lines;
  return lines;
}

void CheckLine(int line, int first, int lines, const char* what) {
  if (line < first || line > lines) Fail(what);
}

bool HoldsAnyOf(const std::string& text, std::string_view symbols) {
  return text.find_first_of(symbols) != std::string::npos;
}

void CheckConverted(const cherepakha::CollectionEntry& entry,
                    const cherepakha::ConvertedEntry& converted) {
  const cherepakha::LSystemExpansion& expansion = converted.Expansion;
  const cherepakha::LSystem& system = expansion.System;
  // What the turtle cannot do never gets through, and folding leaves no
  // lower-case letter.
  constexpr std::string_view refused = "GM!\\/@|abcdefghijklmnopqrstuvwxyz";
  if (HoldsAnyOf(system.Axiom, refused)) Fail("a refused symbol in a converted axiom");
  for (const cherepakha::LSystemRule& rule : system.Rules) {
    if (refused.find(rule.Symbol) != std::string_view::npos || HoldsAnyOf(rule.Replacement, refused)) {
      Fail("a refused symbol in a converted rule");
    }
    for (const cherepakha::LSystemRule& other : system.Rules) {
      if (&other != &rule && other.Symbol == rule.Symbol) Fail("two rules for one symbol");
    }
  }
  if (expansion.Rounds > cherepakha::kMaxOpeningRounds) Fail("too many opening rounds");
  if (expansion.Rounds > 0 &&
      cherepakha::ExpansionLength(system, expansion.Rounds) > cherepakha::kMaxOpeningCommands) {
    Fail("an opening round count past a million commands");
  }
  if (!entry.Angle) Fail("converted without an angle");
  const double divisions = std::strtod(entry.Angle->Text.c_str(), nullptr);
  const cherepakha::RealRead angle = cherepakha::ReadReal(converted.Angle);
  if (!angle.Valid() || angle.Value != 360.0 / divisions) Fail("an angle that does not read back");
  const cherepakha::SystemFile file =
      cherepakha::SystemFileOf(expansion, "1", converted.Angle);
  const cherepakha::SystemFileWrite written = cherepakha::WriteSystemFile(file);
  if (written.Error) Fail("a converted system that cannot be saved");
  const cherepakha::SystemFileRead read = cherepakha::ReadSystemFile(written.Bytes);
  if (read.Error || !(read.File == file)) Fail("a saved system that does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const int lines = LineCount(bytes);
  const cherepakha::CollectionRead read = cherepakha::ReadCollection(bytes);
  using cherepakha::Language;
  if (read.Error) {
    if (!read.Entries.empty()) Fail("entries beside a mistake");
    if (read.Error->Mistake == cherepakha::CollectionMistake::NoEntries) {
      if (read.Error->Line != 0) Fail("a file without entries blamed on a line");
    } else {
      CheckLine(read.Error->Line, 1, lines, "a mistake on a line the file does not have");
    }
    if (cherepakha::CollectionMistakeText(*read.Error, Language::English).empty() ||
        cherepakha::CollectionMistakeText(*read.Error, Language::Russian).empty()) {
      Fail("a mistake without words");
    }
    return 0;
  }
  if (read.Entries.empty()) Fail("no entries and no mistake");
  for (const cherepakha::CollectionEntry& entry : read.Entries) {
    if (entry.Name.empty()) Fail("an entry without a name");
    CheckLine(entry.Line, 1, lines, "an entry on a line the file does not have");
    if (entry.Axiom) CheckLine(entry.Axiom->Line, entry.Line, lines, "an axiom outside its entry");
    if (entry.Angle) CheckLine(entry.Angle->Line, entry.Line, lines, "an angle outside its entry");
    for (const cherepakha::EntryRule& rule : entry.Rules) {
      CheckLine(rule.Line, entry.Line, lines, "a rule outside its entry");
    }
    if (cherepakha::FindEntry(read.Entries, entry.Name) == nullptr) Fail("a name not found");
    const cherepakha::EntryConversion conversion = cherepakha::ConvertEntry(entry);
    if (const auto* refusal = std::get_if<cherepakha::EntryRefusal>(&conversion)) {
      CheckLine(refusal->Line, entry.Line, lines, "a refusal on a line the file does not have");
      if (cherepakha::RefusalText(entry.Name, *refusal, Language::English).empty() ||
          cherepakha::RefusalText(entry.Name, *refusal, Language::Russian).empty()) {
        Fail("a refusal without words");
      }
    } else {
      CheckConverted(entry, std::get<cherepakha::ConvertedEntry>(conversion));
    }
  }
  return 0;
}
