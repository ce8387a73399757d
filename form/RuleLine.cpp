/*
 * Cuts text into lines and reads two small notations from them, a rule and a number of rounds,
 * wording what is wrong in Russian. A rule comes back as a variant of rule or mistake, while a
 * refused number gives only an empty optional, and the caller then asks for its reason separately.
 * No state is kept between calls.
 */
#include "RuleLine.h"

#include <cstdio>

namespace cherepakha {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

// The views point into the caller's buffer, which must outlive them. Empty text gives no lines,
// "\n" gives one empty line, and a CR at the end of a last line without LF stays.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    std::string_view line = text.substr(0, lf);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(lf + 1);
  }
  return lines;
}

std::variant<LSystemRule, std::string> ParseRuleLine(std::string_view line) {
  // Tested before the search for '=', which would find "==F" at 0 and refuse it. "F=" passes with
  // an empty replacement.
  if (line.size() >= 2 && line[1] == '=') return LSystemRule{line[0], std::string(line.substr(2))};
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos || equals == 0) return std::string("нужно «символ=замена»");
  const std::string_view symbol = line.substr(0, equals);
  std::size_t seen = 0;
  for (const char c : symbol) seen += IsBlank(c) ? 0 : 1;
  // "F =FF": a space that cannot be seen in the rule makes the symbol long.
  if (seen <= 1 && seen < symbol.size()) {
    return "«" + VisibleBlanks(symbol) +
           "»: слева от «=» должен быть один символ — лишний пробел?";
  }
  return "символ «" + VisibleBlanks(symbol) + "» длиннее одного байта";
}

std::string VisibleBlanks(std::string_view text) {
  std::string visible;
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes are negative and would pass the test below 0x20, so
    // letters would come out as escapes.
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ') {
      visible += "␣";
    } else if (c == '\t') {
      visible += "⇥";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      visible += escape;
    } else {
      visible += c;
    }
  }
  return visible;
}

std::optional<uint32_t> ParseRounds(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint32_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
    // Checked at each digit, so a long string stops before the value can wrap round.
    if (value > kMaxRounds) return std::nullopt;
  }
  return value;
}

std::string RoundsMistake(std::string_view text) {
  const std::string wanted = std::string(", ") + kRoundsWanted;
  const auto allDigits = [](std::string_view digits) {
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (text.empty()) return "пусто" + wanted;
  // Relies on ParseRounds having refused the text: digits alone can then only be too large.
  if (allDigits(text)) return std::string(text) + " — слишком много" + wanted;
  if (text.starts_with('-') && allDigits(text.substr(1))) {
    return std::string(text) + " — меньше нуля" + wanted;
  }
  return "«" + VisibleBlanks(text) + "» — не число" + wanted;
}

}  // namespace cherepakha
