#include "CollectionRead.h"

#include <utility>

namespace cherepakha {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The value after a keyword or '=': blanks and '=' skipped, then the text up
// to the next blank.
std::string_view ValueAfter(std::string_view rest) {
  while (!rest.empty() && (IsBlank(rest.front()) || rest.front() == '=')) rest.remove_prefix(1);
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  return rest.substr(0, end);
}

std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = Upper(c);
  return folded;
}

// `keyword` (upper case) at the start of `line` in any case, followed by a
// blank, '=' or nothing: the text after it, else nullopt.
std::optional<std::string_view> AfterKeyword(std::string_view line, std::string_view keyword) {
  if (line.size() < keyword.size()) return std::nullopt;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    if (Upper(line[i]) != keyword[i]) return std::nullopt;
  }
  const std::string_view rest = line.substr(keyword.size());
  if (!rest.empty() && !IsBlank(rest.front()) && rest.front() != '=') return std::nullopt;
  return rest;
}

// Reads the entries line by line; Mistake holds the first mistake.
class Reader {
 public:
  // Takes one line (its comment already cut off); false on a mistake.
  bool Line(std::string_view text, int number) {
    while (true) {
      if (!Open_) {
        text = Trimmed(text);
        if (text.empty()) return true;
        const std::size_t brace = text.find('{');
        if (brace == std::string_view::npos) return Fail(CollectionMistake::OutsideEntry, number);
        const std::string_view name = Trimmed(text.substr(0, brace));
        if (name.empty()) return Fail(CollectionMistake::NoName, number);
        Entry_ = CollectionEntry{std::string(name), number, {}, {}, {}};
        Open_ = true;
        text.remove_prefix(brace + 1);
        continue;
      }
      const std::size_t close = text.find('}');
      const std::size_t open = text.find('{');
      // A second entry starting inside the first: the first lacks its '}'.
      if (open < close) return Unterminated();
      if (!EntryLine(Trimmed(text.substr(0, close)), number)) return false;
      if (close == std::string_view::npos) return true;
      Entries_.push_back(std::move(Entry_));
      Open_ = false;
      text.remove_prefix(close + 1);
    }
  }

  CollectionRead Finish() {
    if (Open_ && !Error_) Unterminated();
    if (!Error_ && Entries_.empty()) Error_ = CollectionError{};
    if (Error_) return {{}, std::move(Error_)};
    return {std::move(Entries_), std::nullopt};
  }

 private:
  bool Fail(CollectionMistake mistake, int line) {
    Error_ = CollectionError{mistake, line, {}};
    return false;
  }

  bool Unterminated() {
    Error_ = CollectionError{CollectionMistake::Unterminated, Entry_.Line, Entry_.Name};
    return false;
  }

  bool EntryLine(std::string_view line, int number) {
    if (line.empty()) return true;
    if (const auto rest = AfterKeyword(line, "AXIOM")) {
      Entry_.Axiom = EntryText{Folded(ValueAfter(*rest)), number};
      return true;
    }
    if (const auto rest = AfterKeyword(line, "ANGLE")) {
      Entry_.Angle = EntryText{std::string(ValueAfter(*rest)), number};
      return true;
    }
    std::string_view rest = Trimmed(line.substr(1));
    if (!rest.starts_with('=')) return Fail(CollectionMistake::RuleWithoutEquals, number);
    rest.remove_prefix(1);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    std::size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    Entry_.Rules.push_back(EntryRule{Upper(line.front()), Folded(rest.substr(0, end)), number});
    return true;
  }

  std::vector<CollectionEntry> Entries_;
  CollectionEntry Entry_;
  bool Open_ = false;
  std::optional<CollectionError> Error_;
};

}  // namespace

CollectionRead ReadCollection(std::string_view bytes) {
  Reader reader;
  int number = 0;
  // Lines are taken one at a time, never listed, so that a large file costs
  // no more than its entries.
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    ++number;
    const std::size_t comment = line.find(';');
    if (!reader.Line(line.substr(0, comment), number)) break;
  }
  return reader.Finish();
}

const CollectionEntry* FindEntry(const std::vector<CollectionEntry>& entries,
                                 std::string_view name) {
  for (const CollectionEntry& entry : entries) {
    if (entry.Name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      same = Upper(entry.Name[i]) == Upper(name[i]);
    }
    if (same) return &entry;
  }
  return nullptr;
}

}  // namespace cherepakha
