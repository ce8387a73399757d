/*
 * Checks how numbers are read from the text of a field. ReadReal and ReadInteger give a value and
 * an error position: 0 for valid text, otherwise the place, counted in bytes from 1, of the first
 * byte that does not fit, or one past the end when more was needed. A real too large for a double
 * raises FloatError instead, but only once its syntax has been accepted. Expected reals come from
 * tables or from ByRule, which repeats the reading rule step by step, because the results are not
 * always those of strtod. Fields of a million bytes check that long runs of digits upset neither
 * value nor position.
 */
#include "FieldRead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "Extended.h"
#include "ReportedError.h"

namespace cherepakha {
namespace {

constexpr double kLargestDouble = std::numeric_limits<double>::max();
constexpr double kSmallestDenormal = std::numeric_limits<double>::denorm_min();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr size_t kMillion = 1'000'000;

// Shows a text with its control and non-ASCII bytes escaped, so a failing row
// is recognisable.
std::string Shown(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown = "'";
  // A long text is cut to its first and last 20 bytes and its length, so a failing row of a
  // million bytes stays readable. Those two ends are shown without escapes.
  if (text.size() > 60) {
    shown += std::string(text.substr(0, 20)) + "...(" + std::to_string(text.size()) + " bytes)..." +
             std::string(text.substr(text.size() - 20));
  } else {
    for (const char c : text) {
      // Without the cast a byte above 0x7f could be negative, and the shift below would then give
      // an index outside kHex.
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 32 && byte < 127) {
        shown += c;
      } else {
        // The upper four bits choose the first digit and the lower four the second: 0xA0 gives
        // \xA0 and a tab gives \x09.
        shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
      }
    }
  }
  return shown + "'";
}

std::string Repeated(char c, size_t count) {
  return std::string(count, c);
}

// Expects the text to raise the overflow error rather than give a validity.
void ExpectOverflow(std::string_view text) {
  // Returning at all is the failure here, and the message then shows what was returned. An
  // exception of another type is not caught and fails the test through GoogleTest.
  try {
    const RealRead read = ReadReal(text);
    ADD_FAILURE() << "no overflow; value " << read.Value << ", error position "
                  << read.ErrorPosition;
  } catch (const FloatError& error) {
    EXPECT_EQ(error.Fault(), FloatFault::Overflow);
    // The exact words are part of what is checked, not just the kind of fault.
    EXPECT_STREQ(error.what(), "Floating point overflow");
  }
}

// The slow, obvious form of the reading rule, from a text already split into
// its digits and its scale: every digit accumulated in extended, then one
// multiplication or division by the extended power of ten.
double ByRule(std::string_view digits, int64_t scale, bool negative = false) {
  Extended accumulator = 0;
  // Exact for as long as the number fits the extended significand; beyond that each step rounds,
  // and those roundings are part of the rule.
  for (const char digit : digits) accumulator = accumulator * 10 + (digit - '0');
  const int64_t magnitude = scale < 0 ? -scale : scale;
  const Extended power = std::strtold(("1e" + std::to_string(magnitude)).c_str(), nullptr);
  // A negative scale divides by a positive power instead of multiplying by a negative one, because
  // 0.1 and the like have no exact binary form. "25e-2" is 25 / 100, which is exactly 0.25.
  Extended value = scale < 0 ? accumulator / power : accumulator * power;
  // The sign is applied last, so a zero result becomes -0 for a negative text.
  if (negative) value = -value;
  // The second rounding, from extended to double; together with the first it can miss the nearest
  // double by one step.
  return static_cast<double>(value);
}

struct ValidReal {
  // Owns its text, since some rows are put together at run time from long repeats.
  std::string text;
  double value;
  const char* why;
};

TEST(ReadRealTest, ReadsNumbers) {
  // A point may stand without digits on either side and an exponent without a mantissa, but an
  // exponent letter needs digits after it. Near zero, half of the smallest denormal is about
  // 2.47e-324, so 2.5e-324 rounds up to it and 2.4e-324 rounds down to 0.
  const ValidReal rows[] = {
      {"10", 10, "digits only"},
      {" 10", 10, "leading space skipped"},
      {"     7", 7, "several leading spaces"},
      {"1.5", 1.5, "fraction"},
      {"-90", -90, "minus sign"},
      {"+.5", 0.5, "plus sign, no integer digits"},
      {"5.", 5, "no fraction digits"},
      {".", 0, "lone point is zero"},
      {"-.", 0, "signed lone point"},
      {"1e2", 100, "exponent"},
      {"1E+2", 100, "capital exponent with plus"},
      {"25e-2", 0.25, "negative exponent"},
      {"-1.25e1", -12.5, "fraction and exponent together"},
      {"E5", 0, "exponent without mantissa"},
      {".e-7", 0, "point and exponent without digits"},
      {"007", 7, "leading zeros"},
      {"0.000", 0, "zero with fraction digits"},
      {"12345678901234567890", 12345678901234567890.0,
       "twenty digits are exact in the accumulator; one rounding to double"},
      {"1e27", 1e27, "largest power of ten exact in extended"},
      {"1e308", 1e308, "near the top of the double range"},
      {"1.7976931348623157e308", kLargestDouble, "largest double"},
      {"-1.7976931348623157e308", -kLargestDouble, "most negative double"},
      {"2.2250738585072014e-308", std::numeric_limits<double>::min(), "smallest normal"},
      {"4.9e-324", kSmallestDenormal, "smallest denormal"},
      {"2.5e-324", kSmallestDenormal, "just above half the smallest denormal"},
      {"2.4e-324", 0, "just below half the smallest denormal"},
      {"1e-400", 0, "below the double range"},
  };
  for (const ValidReal& row : rows) {
    SCOPED_TRACE(Shown(row.text) + " (" + row.why + ")");
    const RealRead read = ReadReal(row.text);
    EXPECT_EQ(read.ErrorPosition, 0);
    EXPECT_TRUE(read.Valid());
    // Compared for exact equality, not within a tolerance: a result one unit off in the last place
    // is a failure.
    EXPECT_EQ(read.Value, row.value);
  }
}

// A negative text keeps its sign even when its value is too small for a double and becomes zero.
TEST(ReadRealTest, SignOfZeroFollowsTheText) {
  const struct {
    std::string_view text;
    bool negative;
  } rows[] = {
      {"0", false},    {"-0", true},      {"-.", true},
      {"+0e5", false}, {"1e-400", false}, {"-1e-400", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Shown(row.text));
    const RealRead read = ReadReal(row.text);
    ASSERT_TRUE(read.Valid());
    EXPECT_EQ(read.Value, 0);
    // -0 and 0 compare equal, so only signbit can tell them apart.
    EXPECT_EQ(std::signbit(read.Value), row.negative);
  }
}

struct InvalidText {
  std::string text;
  // Counted from 1 and in bytes, not characters, so a digit of another script is reported at its
  // first byte.
  int32_t errorPosition;
  const char* why;
};

TEST(ReadRealTest, RefusesNonNumbersAtTheFirstWrongByte) {
  // Where the text ends too soon, the position is one past it: "  -" has 3 bytes and gives 4. The
  // no-break space is built as a separate string because in "\xA05" the 5 would be read as part of
  // the hex escape.
  const InvalidText rows[] = {
      {"", 1, "empty"},
      {"   ", 4, "spaces only"},
      {"-", 2, "lone minus"},
      {"+", 2, "lone plus"},
      {"  -", 4, "spaces and a sign"},
      {"10 ", 3, "trailing space"},
      {"1,5", 2, "comma is no decimal separator"},
      {"1.2.3", 4, "second point"},
      {"1e", 3, "exponent without digits"},
      {"1e+", 4, "exponent sign without digits"},
      {"e", 2, "lone exponent letter"},
      {"1e2.5", 4, "fraction in the exponent"},
      {"1e 2", 3, "space inside the exponent"},
      {"- 5", 2, "space after the sign"},
      {"--5", 2, "two signs"},
      {"\t10", 1, "tab is not skipped"},
      {"10\t", 3, "trailing tab"},
      {std::string(1, '\xA0') + "5", 1, "no-break space is not skipped"},
      {"0x10", 2, "no hexadecimal reals"},
      {"1d5", 2, "no other exponent letter"},
      {"inf", 1, "no named values"},
      {"nan", 1, "no named values"},
      {"1e400 ", 6, "refused for its syntax before its value could overflow"},
      {"\xD9\xA3", 1, "Arabic-Indic digit three"},
      {"\xEF\xBC\x95", 1, "fullwidth digit five"},
      {"1\xE0\xA5\xAB", 2, "Devanagari digit five after an ASCII digit"},
      {"1e\xD9\xA3", 3, "Arabic-Indic digit in the exponent"},
  };
  for (const InvalidText& row : rows) {
    SCOPED_TRACE(Shown(row.text) + " (" + row.why + ")");
    const RealRead read = ReadReal(row.text);
    EXPECT_FALSE(read.Valid());
    EXPECT_EQ(read.ErrorPosition, row.errorPosition);
  }
}

TEST(ReadRealTest, RaisesOverflowBeyondTheDoubleRange) {
  // The limit lies at the halfway point above the largest double, about 1.79769313486231581e308. A
  // text ending in 57 rounds down to the largest double, while 59 is past that point and
  // overflows. Further rows go beyond what the extended type can hold, so overflow in the middle
  // of the calculation must raise the same error.
  const struct {
    std::string text;
    const char* why;
  } rows[] = {
      {"1e400", "power of ten beyond the double range"},
      {"-1e400", "negative side"},
      {"1.8e308", "just beyond the largest double"},
      {"1.7976931348623159e308", "rounds up past the largest double"},
      {"1e4933", "power of ten beyond the extended range"},
      {"0.5e999999999999", "twelve-digit exponent"},
      {"1e" + Repeated('9', 30), "thirty-digit exponent"},
      {"1" + Repeated('0', 5000), "accumulator beyond the extended range"},
      {"-" + Repeated('9', kMillion), "million-digit integer"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Shown(row.text) + " (" + row.why + ")");
    ExpectOverflow(row.text);
  }
}

TEST(ReadRealTest, HugeFieldsAndExponents) {
  // The digits and the exponent have to be combined before overflow is judged. In "0." with 999999
  // zeros and "1e1000000" the 1 stands at the millionth decimal place, so the scale is 1000000 -
  // 1000000 = 0 and the value is 1. A zero mantissa stays 0 however large the exponent, and
  // leading zeros in an exponent do not add to its size.
  const ValidReal rows[] = {
      {Repeated('0', kMillion), 0, "million zeros"},
      {Repeated(' ', kMillion) + "5", 5, "million leading spaces"},
      {Repeated('0', kMillion) + "42", 42, "million leading zeros"},
      {"." + Repeated('0', kMillion) + "1", 0, "value below the extended range"},
      {"0." + Repeated('0', kMillion - 1) + "1e1000000", 1,
       "million fraction digits cancelled by the exponent"},
      {"0." + Repeated('0', kMillion - 1) + "15e1000001", 15,
       "million fraction digits less than the exponent"},
      {"1e-999999999999", 0, "twelve-digit negative exponent"},
      {"-1e-999999999999", 0, "twelve-digit negative exponent, negative value"},
      {"0e999999999999", 0, "twelve-digit exponent on zero"},
      {"1e000000000002", 100, "twelve-digit exponent with leading zeros"},
      {"5e-000000000001", 0.5, "twelve-digit negative exponent with leading zeros"},
      {"1e" + Repeated('0', kMillion) + "3", 1000, "million-digit exponent of leading zeros"},
      {"1e-" + Repeated('9', kMillion), 0, "million-digit negative exponent"},
      {"1" + Repeated('0', kMillion) + "e-1000000", 1,
       "digits beyond the extended range brought back by the exponent"},
      {"-" + Repeated('9', 6000) + "e-5999", -10, "six thousand nines scaled down"},
      {"0e" + Repeated('9', kMillion), 0, "million-digit exponent on zero"},
  };
  for (const ValidReal& row : rows) {
    SCOPED_TRACE(Shown(row.text) + " (" + row.why + ")");
    const RealRead read = ReadReal(row.text);
    EXPECT_TRUE(read.Valid());
    EXPECT_EQ(read.Value, row.value);
  }

  // Syntax is checked before the value: a field whose digits overflow is
  // still only refused when a byte after them is wrong.
  const std::string trailing = Repeated('9', kMillion) + "x";
  const RealRead read = ReadReal(trailing);
  // The nines take positions 1 to 1000000, so the x is at 1000001. If the value were worked out
  // first, the call would throw instead of returning.
  EXPECT_EQ(read.ErrorPosition, static_cast<int32_t>(kMillion + 1));
}

// Values follow the extended accumulate-and-scale rule, not correct rounding.
// Where the two differ, the double rounding (to extended, then to double) or
// the rounded power of ten moves the result by one unit in the last place.
TEST(ReadRealTest, ValuesFollowTheExtendedRule) {
  // Digits and scale are split by hand from the text: "123.456e7" has three fraction digits, so
  // its digits are 123456 and its scale is 7 - 3 = 4.
  const struct {
    std::string_view text;
    std::string_view digits;
    int64_t scale;
    bool correctlyRounded;  // whether the rule agrees with strtod here
  } rows[] = {
      {"0.1", "01", -1, true},
      {"123.456e7", "123456", 4, true},
      {"1e23", "1", 23, true},
      {"-2.5e-3", "25", -4, true},
      {"1e126", "1", 126, false},
      {"232.8e-12", "2328", -13, false},
      {"5.9446e-15", "59446", -19, false},
      {"3110.20950252924e-3", "311020950252924", -14, false},
      {"8780598523302841.e-9", "8780598523302841", -9, false},
  };
  for (const auto& row : rows) {
    const std::string text(row.text);
    SCOPED_TRACE(Shown(text));
    const RealRead read = ReadReal(text);
    ASSERT_TRUE(read.Valid());
    // The sign is taken from the first byte, so a row added here must not begin with a space.
    EXPECT_EQ(read.Value, ByRule(row.digits, row.scale, text[0] == '-'));
    // Holds the rows marked false to a result that differs from strtod, so a reader that rounded
    // correctly would fail on them.
    EXPECT_EQ(read.Value == std::strtod(text.c_str(), nullptr), row.correctlyRounded);
  }
}

// Random texts built from their parts, compared with the rule applied to the
// same parts.
TEST(ReadRealTest, RandomTextsMatchTheRule) {
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937_64 random(20240611);
  // Gives 0 to n - 1, and n must be above zero. Each call moves the generator on, so an added or
  // removed call changes all the texts after it.
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
  for (int i = 0; i < 20000; ++i) {
    // Each part has 0 to 13 digits, so either one or both can be empty.
    std::string integerDigits(below(14), '0');
    std::string fractionDigits(below(14), '0');
    for (char& c : integerDigits) c = static_cast<char>('0' + below(10));
    for (char& c : fractionDigits) c = static_cast<char>('0' + below(10));
    // Runs from -340 to 289. With at most 13 integer digits the value stays below 1e302, so none
    // of these texts can overflow, while the lowest exponents reach denormals and zero.
    const int exponent = below(630) - 340;
    const bool negative = below(2) == 1;
    // The point is needed before fraction digits, and also when there are no digits at all, since
    // an empty mantissa without it could leave an invalid text. Otherwise it is optional, as in
    // "5.".
    const bool point = !fractionDigits.empty() || integerDigits.empty() || below(2) == 1;

    std::string text = Repeated(' ', below(3));
    if (negative) text += '-';
    text += integerDigits;
    if (point) text += "." + fractionDigits;
    // An exponent of zero is sometimes left out and sometimes written as e0, which must not change
    // the value.
    const bool withExponent = exponent != 0 || below(2) == 1;
    if (withExponent) text += (below(2) == 1 ? "e" : "E") + std::to_string(exponent);

    SCOPED_TRACE(Shown(text));
    const RealRead read = ReadReal(text);
    ASSERT_TRUE(read.Valid());
    // Each fraction digit lowers the scale by one: "12.345e6" becomes the digits 12345 with scale
    // 6 - 3 = 3.
    const double expected =
        ByRule(integerDigits + fractionDigits,
               exponent - static_cast<int64_t>(fractionDigits.size()), negative);
    // Stops at the first text that differs, so one fault does not bring thousands of reports.
    ASSERT_EQ(read.Value, expected);
    ASSERT_EQ(std::signbit(read.Value), negative);
  }
}

struct ValidInteger {
  std::string text;
  int32_t value;
  const char* why;
};

TEST(ReadIntegerTest, ReadsIntegers) {
  // Hexadecimal digits fill a 32-bit pattern that is then taken as signed, and the minus is
  // applied after that: $FFFFFFFF is -1, so -$FFFFFFFF is 1, and -$80000000 wraps round to itself.
  // A decimal number has to fit together with its sign, which is why 2147483648 is accepted only
  // after a minus.
  const ValidInteger rows[] = {
      {"4", 4, "digit"},
      {"-3", -3, "negative"},
      {"+7", 7, "plus sign"},
      {"  42", 42, "leading spaces"},
      {"0", 0, "zero alone is decimal"},
      {"-0", 0, "negative zero"},
      {"$A", 10, "dollar hexadecimal"},
      {"0x10", 16, "0x hexadecimal"},
      {"0X10", 16, "0X hexadecimal"},
      {"x1f", 31, "x hexadecimal, lower-case digits"},
      {"X1F", 31, "X hexadecimal, upper-case digits"},
      {" +$ff", 255, "spaces, sign and hexadecimal"},
      {"2147483647", kInt32Max, "largest"},
      {"-2147483648", kInt32Min, "smallest"},
      {"00000000002147483647", kInt32Max, "leading zeros do not count"},
      {"$7FFFFFFF", kInt32Max, "largest positive pattern"},
      {"$FFFFFFFF", -1, "pattern taken as signed"},
      {"$80000000", kInt32Min, "sign bit alone"},
      {"-$A", -10, "negative hexadecimal"},
      {"-$80000000", kInt32Min, "negating the smallest wraps"},
      {"-$FFFFFFFF", 1, "negated -1"},
      {"$000000000000FFFFFFFF", -1, "leading hexadecimal zeros do not count"},
      {Repeated('0', kMillion) + "7", 7, "million leading zeros"},
      {"$" + Repeated('0', kMillion) + "1", 1, "million leading hexadecimal zeros"},
  };
  for (const ValidInteger& row : rows) {
    SCOPED_TRACE(Shown(row.text) + " (" + row.why + ")");
    const IntegerRead read = ReadInteger(row.text);
    EXPECT_EQ(read.ErrorPosition, 0);
    EXPECT_TRUE(read.Valid());
    EXPECT_EQ(read.Value, row.value);
  }
}

TEST(ReadIntegerTest, RefusesNonIntegersAtTheFirstWrongByte) {
  // A number out of range is refused at the digit that makes it too large, not raised as an error
  // as in ReadReal. In "99999999999" nine digits still fit, so the tenth is reported although an
  // eleventh follows. After a dollar, eight digits fill 32 bits at positions 2 to 9, so the ninth
  // is at 10, and a minus in front moves it to 11.
  const InvalidText rows[] = {
      {"", 1, "empty"},
      {"  ", 3, "spaces only"},
      {"-", 2, "lone minus"},
      {"+", 2, "lone plus"},
      {"2147483648", 10, "one past the largest"},
      {"-2147483649", 11, "one past the smallest"},
      {"99999999999", 10, "out of range before the text ends"},
      {"3.0", 2, "no fraction"},
      {"1e2", 2, "no exponent"},
      {"1 ", 2, "trailing space"},
      {"\t1", 1, "tab is not skipped"},
      {"- 1", 2, "space after the sign"},
      {"--1", 2, "two signs"},
      {"$", 2, "dollar without digits"},
      {"0x", 3, "0x without digits"},
      {"x", 2, "x without digits"},
      {"$G", 2, "not a hexadecimal digit"},
      {"$-1", 2, "sign after the dollar"},
      {"0x-1", 3, "sign after 0x"},
      {"$ A", 2, "space after the dollar"},
      {"0$A", 2, "dollar after a digit"},
      {"$100000000", 10, "hexadecimal beyond 32 bits"},
      {"-$100000000", 11, "negative hexadecimal beyond 32 bits"},
      {"\xD9\xA3", 1, "Arabic-Indic digit three"},
      {"1\xEF\xBC\x95", 2, "fullwidth digit five after an ASCII digit"},
      {Repeated('9', kMillion), 10, "million digits"},
      {"$" + Repeated('F', kMillion), 10, "million hexadecimal digits"},
  };
  for (const InvalidText& row : rows) {
    SCOPED_TRACE(Shown(row.text) + " (" + row.why + ")");
    const IntegerRead read = ReadInteger(row.text);
    EXPECT_FALSE(read.Valid());
    EXPECT_EQ(read.ErrorPosition, row.errorPosition);
  }
}

}  // namespace
}  // namespace cherepakha
