#include "FieldRead.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

#include "Extended.h"
#include "ReportedError.h"

namespace cherepakha {

namespace {

constexpr char kSpace = ' ';

// Exponent digits and fraction digits are counted up to this bound and no
// further, so a twenty-digit exponent or a million-digit field cannot overflow
// the scale, and exponent less fraction digits always fits 64 bits. A text
// would need some 10^17 fraction digits before a capped exponent could give a
// scale inside the extended range (10^4932), so the cap never changes a result.
constexpr int64_t kCountCap = std::numeric_limits<int64_t>::max() / 4;

// The largest accumulator that one more digit cannot take past the extended
// range.
constexpr Extended kLargestAccumulator = (std::numeric_limits<Extended>::max() - 9) / 10;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Returns the value of c as a hexadecimal digit, or -1 when it is not one.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Adds a digit to a count that stops growing at kCountCap.
int64_t SaturatingAppend(int64_t count, int digit) {
  if (count >= kCountCap / 10) return kCountCap;
  return count * 10 + digit;
}

// Returns 10^n (n >= 0) correctly rounded to extended: exact up to 10^27,
// infinity beyond the extended range. from_chars reads "1e<n>" in the "C"
// locale, so the user's locale cannot change the digits.
Extended PowerOfTen(int64_t n) {
  if (n > std::numeric_limits<Extended>::max_exponent10) {
    return std::numeric_limits<Extended>::infinity();
  }
  char text[32] = {'1', 'e'};
  const auto [end, ec] = std::to_chars(text + 2, text + sizeof text, n);
  Extended power = 0;
  const auto read = std::from_chars(text, end, power);
  if (ec != std::errc() || read.ec != std::errc()) {
    return std::numeric_limits<Extended>::infinity();
  }
  return power;
}

// Position of the byte at index i, 1-based, as the reads report it.
int32_t PositionOf(size_t i) {
  constexpr size_t kLastPosition = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(i < kLastPosition ? i + 1 : kLastPosition);
}

// Moves i past the leading spaces (code 32 only: a tab is not skipped) and an
// optional sign; returns whether the sign was "-".
bool SkipSpacesAndSign(std::string_view text, size_t& i) {
  while (i < text.size() && text[i] == kSpace) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) return text[i++] == '-';
  return false;
}

}  // namespace

RealRead ReadReal(std::string_view text) {
  const size_t size = text.size();
  size_t i = 0;
  const bool negative = SkipSpacesAndSign(text, i);
  if (i == size) return {0, PositionOf(i)};

  // Integer and fraction digits go into one accumulator, each multiply and add
  // rounded to extended as the x87 does them; the fraction only moves the
  // scale. A digit that would take the accumulator beyond the extended range
  // is dropped instead and moves the scale the other way, so
  // "0.1111..." with ten thousand ones reads as 0.111 rather than
  // overflowing on the way.
  Extended accumulator = 0;
  int64_t fractionDigits = 0;
  int64_t droppedIntegerDigits = 0;
  auto addDigit = [&](char digit) {
    if (accumulator <= kLargestAccumulator) {
      accumulator = accumulator * 10 + (digit - '0');
      return true;
    }
    return false;
  };
  while (i < size && IsDigit(text[i])) {
    if (!addDigit(text[i]) && droppedIntegerDigits < kCountCap) ++droppedIntegerDigits;
    ++i;
  }
  if (i < size && text[i] == '.') {
    ++i;
    while (i < size && IsDigit(text[i])) {
      if (addDigit(text[i]) && fractionDigits < kCountCap) ++fractionDigits;
      ++i;
    }
  }

  int64_t exponent = 0;
  if (i < size && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    if (i == size || !IsDigit(text[i])) return {0, PositionOf(i)};
    while (i < size && IsDigit(text[i])) {
      exponent = SaturatingAppend(exponent, text[i] - '0');
      ++i;
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (i != size) return {0, PositionOf(i)};

  Extended value = 0;
  if (accumulator != 0) {
    // Each term is bounded by kCountCap, so the sum cannot overflow.
    const int64_t scale = exponent + droppedIntegerDigits - fractionDigits;
    value = scale >= 0 ? accumulator * PowerOfTen(scale) : accumulator / PowerOfTen(-scale);
  }
  if (negative) value = -value;
  return {StoreDouble(value), 0};
}

IntegerRead ReadInteger(std::string_view text) {
  const size_t size = text.size();
  size_t i = 0;
  const bool negative = SkipSpacesAndSign(text, i);

  bool hexadecimal = false;
  if (i < size && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hexadecimal = true;
    i += 1;
  } else if (i + 1 < size && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hexadecimal = true;
    i += 2;
  }
  if (i == size) return {0, PositionOf(i)};

  // The magnitude is checked digit by digit, so it never exceeds 2^36 and a
  // field of any length stays cheap; leading zeros keep it at 0.
  uint64_t magnitude = 0;
  if (hexadecimal) {
    constexpr uint64_t kLargestPattern = 0xFFFFFFFF;
    for (; i < size; ++i) {
      const int digit = HexDigit(text[i]);
      if (digit < 0) return {0, PositionOf(i)};
      magnitude = magnitude * 16 + static_cast<uint64_t>(digit);
      if (magnitude > kLargestPattern) return {0, PositionOf(i)};
    }
  } else {
    // -2147483648 is in range while 2147483648 is not.
    const uint64_t largest = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    for (; i < size; ++i) {
      if (!IsDigit(text[i])) return {0, PositionOf(i)};
      magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
      if (magnitude > largest) return {0, PositionOf(i)};
    }
  }

  // A hexadecimal value is a 32-bit pattern, so "$FFFFFFFF" is -1 and
  // "-$FFFFFFFF" is 1. Negating in unsigned arithmetic wraps "-$80000000" to
  // -2147483648 where negating the signed value would overflow.
  uint32_t pattern = static_cast<uint32_t>(magnitude);
  if (negative) pattern = 0u - pattern;
  return {static_cast<int32_t>(pattern), 0};
}

}  // namespace cherepakha
