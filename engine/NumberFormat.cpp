#include "NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cherepakha {
namespace {

constexpr int kSignificantDigits = 18;
constexpr int kFirstExponentForm = 36;

// The value's magnitude as 18 significant decimal digits and the power of ten
// of the first one: 1234.5 -> "123450000000000000", 3.
struct Decimal {
  char Digits[kSignificantDigits];
  int Exponent;
};

Decimal ToDecimal(double magnitude) {
  char text[40];
  // "%.17e" gives exactly 18 significant digits, "d.ddddddddddddddddde+XX".
  std::snprintf(text, sizeof text, "%.*e", kSignificantDigits - 1, magnitude);
  Decimal decimal{};
  decimal.Digits[0] = text[0];
  for (int i = 1; i < kSignificantDigits; ++i) decimal.Digits[i] = text[i + 1];
  decimal.Exponent = std::atoi(text + kSignificantDigits + 2);
  return decimal;
}

// Adds one to the decimal number in digits[0, count); returns true when it
// carried out of the first digit ("99" -> "00").
bool Increment(char* digits, int count) {
  for (int i = count - 1; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

std::string ExponentForm(bool negative, Decimal decimal) {
  int exponent = decimal.Exponent;
  char mantissa[2] = {decimal.Digits[0], decimal.Digits[1]};
  if (decimal.Digits[2] >= '5' && Increment(mantissa, 2)) {
    mantissa[0] = '1';
    ++exponent;
  }
  char text[24];
  std::snprintf(text, sizeof text, "%c%c.%cE+%04d", negative ? '-' : ' ', mantissa[0], mantissa[1],
                exponent);
  return text;
}

}  // namespace

std::string FormatNumber(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

  const bool negative = std::signbit(value);
  const Decimal decimal = ToDecimal(std::fabs(value));
  if (decimal.Exponent >= kFirstExponentForm) return ExponentForm(negative, decimal);

  // The integer part, rounded half away from zero on the first dropped digit.
  std::string digits;
  if (decimal.Exponent < 0) {
    digits.assign(1, decimal.Exponent == -1 && decimal.Digits[0] >= '5' ? '1' : '0');
  } else {
    const int integerDigits = decimal.Exponent + 1;
    digits.assign(decimal.Digits, std::min(integerDigits, kSignificantDigits));
    digits.resize(integerDigits, '0');
    if (integerDigits < kSignificantDigits && decimal.Digits[integerDigits] >= '5' &&
        Increment(digits.data(), integerDigits)) {
      digits.insert(digits.begin(), '1');
    }
  }

  constexpr size_t kMinimumWidth = 3;
  const size_t length = digits.size() + (negative ? 1 : 0);
  std::string text(length < kMinimumWidth ? kMinimumWidth - length : 0, ' ');
  if (negative) text += '-';
  text += digits;
  return text;
}

}  // namespace cherepakha
