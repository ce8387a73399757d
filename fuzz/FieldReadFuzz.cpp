// Random field texts: a text reads as a number exactly when it matches the
// number grammar, written here a second time as regular expressions, and a
// valid value agrees with the C library's conversion to within rounding.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

#include "FieldRead.h"
#include "ReportedError.h"

namespace {

// Spaces, an optional sign, then at least one more character: digits with an
// optional point and fraction, an optional exponent with at least one digit.
const std::regex kReal(R"(^ *[+-]?(?=[\s\S])[0-9]*(\.[0-9]*)?([eE][+-]?[0-9]+)?$)");
const std::regex kHexInteger(R"(^ *([+-]?)(\$|0[xX]|[xX])([0-9a-fA-F]+)$)");
const std::regex kDecimalInteger(R"(^ *([+-]?)([0-9]+)$)");

// The value of a digit run with its leading zeros dropped, or -1 when it
// needs more than `bits` bits.
long long Value(const std::string& digits, int base, int bits) {
  size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  if (digits.size() - first > 12) return -1;
  const long long value = std::stoll(digits.substr(first), nullptr, base);
  return value >> bits ? -1 : value;
}

void CheckReal(const std::string& text) {
  const bool grammatical = std::regex_match(text, kReal);
  cherepakha::RealRead read;
  try {
    read = cherepakha::ReadReal(text);
  } catch (const cherepakha::FloatError&) {
    if (!grammatical) std::abort();  // only a number can overflow
    return;
  }
  if (read.Valid() != grammatical) std::abort();
  if (!read.Valid()) return;
  // The C library parses "e5" and "." differently; give it a leading zero.
  std::string normalised = text.substr(text.find_first_not_of(' '));
  const size_t mantissa = normalised[0] == '+' || normalised[0] == '-' ? 1 : 0;
  normalised.insert(mantissa, "0");
  const double library = std::strtod(normalised.c_str(), nullptr);
  if (std::fabs(library) > 1e-300 && std::isfinite(library) &&
      std::fabs(read.Value - library) > 1e-14 * std::fabs(library)) {
    std::abort();
  }
}

void CheckInteger(const std::string& text) {
  const cherepakha::IntegerRead read = cherepakha::ReadInteger(text);
  std::smatch match;
  bool valid = false;
  long long expected = 0;
  if (std::regex_match(text, match, kHexInteger)) {
    const long long pattern = Value(match[3], 16, 32);
    valid = pattern >= 0;
    expected = static_cast<int32_t>(static_cast<uint32_t>(pattern));
    if (match[1] == "-") expected = static_cast<int32_t>(0u - static_cast<uint32_t>(expected));
  } else if (std::regex_match(text, match, kDecimalInteger)) {
    const long long magnitude = Value(match[2], 10, 32);
    expected = match[1] == "-" ? -magnitude : magnitude;
    valid = magnitude >= 0 && expected >= INT32_MIN && expected <= INT32_MAX;
  }
  if (read.Valid() != valid) std::abort();
  if (valid && read.Value != expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckReal(text);
  CheckInteger(text);
  return 0;
}
