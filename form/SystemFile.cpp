/*
 * Converts an L-system, with its optional step and angle texts, to and from a line-based text of
 * "keyword value" items. Reading takes one line at a time, collects values into the result and
 * gives up at the first bad line, while the axiom's presence can be checked only after the last
 * one. Writing checks the values first and builds the text only when none is refused, so a failed
 * write carries an error and no bytes.
 */
#include "SystemFile.h"

#include <utility>
#include <variant>

#include "RuleLine.h"

namespace cherepakha {
namespace {

// Starts from a fresh result, so whatever was read before the bad line is dropped.
SystemFileRead Mistake(int line, const std::string& text) {
  SystemFileRead read;
  read.Error = "Строка " + std::to_string(line) + ": " + text;
  read.ErrorLine = line;
  return read;
}

// The value after "keyword " when `line` is that item, else nullopt.
std::optional<std::string_view> ValueOf(std::string_view line, std::string_view keyword) {
  // The space must follow the keyword directly: "axiom F" gives "F", "axiom " gives an empty
  // value, and "axiom" or "axioms F" is no such item. The second substr yields an empty view at
  // the end of the line instead of reading past it.
  if (!line.starts_with(keyword) || line.substr(keyword.size()).substr(0, 1) != " ") {
    return std::nullopt;
  }
  return line.substr(keyword.size() + 1);
}

// Where an item that may be given once was given first: its line, 0 when not
// yet.
struct Once {
  const char* Keyword;
  const char* Twice;  // the mistake of giving it again, before "в строке N"
  int Line = 0;
};

// Why `value` cannot stand on a line of its own, or nullopt when it can.
std::optional<std::string> Unwritable(std::string_view value, const std::string& what) {
  if (value.find('\n') != std::string_view::npos) {
    return what + ": значение с переводом строки не записать в файл системы";
  }
  // Only a carriage return at the very end is refused; one inside the value passes.
  if (value.ends_with('\r')) {
    return what + ": значение, кончающееся возвратом каретки, не записать в файл системы";
  }
  return std::nullopt;
}

}  // namespace

SystemFile SystemFileOf(const LSystemExpansion& expansion, std::string ahead, std::string right) {
  return SystemFile{expansion, std::move(ahead), std::move(right)};
}

SystemFileRead ReadSystemFile(std::string_view bytes) {
  SystemFileRead read;
  SystemFile& file = read.File;
  Once axiom{"axiom", "аксиома уже задана"};
  Once rounds{"iterations", "число шагов уже задано"};
  Once ahead{"ahead", "шаг уже задан"};
  Once right{"right", "угол уже задан"};
  int number = 0;
  for (const std::string_view line : SplitLines(bytes)) {
    // Counted before blank lines and "#" comments are skipped, so messages give the line's place
    // in the whole file, and 0 stays free to mean "not yet" in Once.
    ++number;
    if (line.empty() || line.starts_with('#')) continue;
    if (const auto value = ValueOf(line, "rule")) {
      std::variant<LSystemRule, std::string> parsed = ParseRuleLine(*value);
      if (auto* error = std::get_if<std::string>(&parsed)) return Mistake(number, *error);
      // Rules may repeat, unlike the other items, and keep the order of the file.
      file.Expansion.System.Rules.push_back(std::move(std::get<LSystemRule>(parsed)));
      continue;
    }
    Once* item = nullptr;
    std::optional<std::string_view> value;
    for (Once* once : {&axiom, &rounds, &ahead, &right}) {
      // The assignment is intended: a match leaves the value in place for the code after the loop.
      if ((value = ValueOf(line, once->Keyword))) {
        item = once;
        break;
      }
    }
    if (item == nullptr) {
      return Mistake(number, "нужно «axiom …», «rule …», «iterations …», «ahead …» или «right …»");
    }
    if (item->Line != 0) {
      return Mistake(number, std::string(item->Twice) + " в строке " + std::to_string(item->Line));
    }
    item->Line = number;
    if (item == &axiom) {
      file.Expansion.System.Axiom = *value;
    } else if (item == &rounds) {
      const std::optional<uint32_t> count = ParseRounds(*value);
      if (!count) return Mistake(number, std::string("число шагов: ") + kRoundsWanted);
      file.Expansion.Rounds = *count;
    } else if (item == &ahead) {
      file.Ahead = *value;
    } else {
      file.Right = *value;
    }
  }
  if (axiom.Line == 0) {
    // No single line is to blame here, so ErrorLine is not set.
    read.File = {};
    read.Error = "Нет аксиомы: нужна строка «axiom …»";
  }
  return read;
}

SystemFileWrite WriteSystemFile(const SystemFile& file) {
  SystemFileWrite write;
  const LSystem& system = file.Expansion.System;
  std::optional<std::string> problem = Unwritable(system.Axiom, "Аксиома");
  for (const LSystemRule& rule : system.Rules) {
    // The first problem found is the one reported; later checks must not overwrite it.
    if (problem) break;
    if (rule.Symbol == '\n') {
      problem = "Правило для перевода строки не записать в файл системы";
    } else {
      problem = Unwritable(rule.Replacement,
                           "Правило для «" + std::string(1, rule.Symbol) + "»");
    }
  }
  // A file that the reader would refuse is not written.
  if (!problem && file.Expansion.Rounds > kMaxRounds) {
    problem = "Шагов больше " + std::to_string(kMaxRounds) + ": такую систему не прочитать";
  }
  if (!problem && file.Ahead) problem = Unwritable(*file.Ahead, "Шаг");
  if (!problem && file.Right) problem = Unwritable(*file.Right, "Угол");
  if (problem) {
    write.Error = std::move(problem);
    return write;
  }

  std::string& bytes = write.Bytes;
  bytes += "axiom " + system.Axiom + "\n";
  for (const LSystemRule& rule : system.Rules) {
    bytes += "rule ";
    bytes += rule.Symbol;
    bytes += "=" + rule.Replacement + "\n";
  }
  bytes += "iterations " + std::to_string(file.Expansion.Rounds) + "\n";
  // An unset text leaves its line out, whereas a set but empty one is written as "ahead " and so
  // stays distinct from unset.
  if (file.Ahead) bytes += "ahead " + *file.Ahead + "\n";
  if (file.Right) bytes += "right " + *file.Right + "\n";
  return write;
}

}  // namespace cherepakha
