#include "RuleLine.h"

namespace cherepakha {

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
  if (line.size() >= 2 && line[1] == '=') return LSystemRule{line[0], std::string(line.substr(2))};
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos || equals == 0) return std::string("нужно «символ=замена»");
  return "символ «" + std::string(line.substr(0, equals)) + "» длиннее одного байта";
}

std::optional<uint32_t> ParseRounds(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint32_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
    if (value > kMaxRounds) return std::nullopt;
  }
  return value;
}

}  // namespace cherepakha
