#include "FieldUtf16.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cherepakha {
namespace {

struct CharCase {
  const char* Name;
  std::string Bytes;
  // Where each character begins, and the UTF-16 they read as.
  std::vector<size_t> Starts;
  std::u16string Utf16;
};

void PrintTo(const CharCase& c, std::ostream* os) {
  *os << c.Name;
}

class Characters : public testing::TestWithParam<CharCase> {};

// Every byte belongs to exactly one character; a byte that begins no
// well-formed sequence is a character of its own, read as U+FFFD.
TEST_P(Characters, StepCountAndConvertAlike) {
  const CharCase& c = GetParam();
  FieldModel field;
  field.ReplaceAll(c.Bytes);
  std::vector<size_t> forward;
  for (size_t pos = 0; pos < field.Size(); pos = field.NextChar(pos)) forward.push_back(pos);
  EXPECT_EQ(forward, c.Starts);
  std::vector<size_t> backward;
  for (size_t pos = field.Size(); pos > 0;) {
    pos = field.PreviousChar(pos);
    backward.insert(backward.begin(), pos);
  }
  EXPECT_EQ(backward, c.Starts) << "stepping back finds the same characters";
  for (size_t byte = 0; byte <= field.Size(); ++byte) {
    size_t expected = 0;
    for (const size_t start : c.Starts) {
      if (start <= byte) expected = start;
    }
    if (byte == field.Size()) expected = byte;
    EXPECT_EQ(field.CharStart(byte), expected) << "byte " << byte;
  }

  std::u16string utf16(c.Bytes.size(), u'\0');
  std::vector<uint32_t> offsets(c.Bytes.size());
  utf16.resize(ToUtf16(field, 0, field.Size(), utf16.data(), offsets.data()));
  EXPECT_EQ(utf16, c.Utf16);
  EXPECT_EQ(Utf16Length(field, 0, field.Size()), c.Utf16.size());
  EXPECT_EQ(StepUtf16(field, 0, static_cast<std::ptrdiff_t>(c.Utf16.size())), field.Size());
  EXPECT_EQ(StepUtf16(field, field.Size(), -static_cast<std::ptrdiff_t>(c.Utf16.size())), 0u);
}

const CharCase kCharCases[] = {
    {"Ascii", "F+F", {0, 1, 2}, u"F+F"},
    {"TwoAndFourBytes", "ж😀F", {0, 2, 6}, u"ж😀F"},
    {"LoneContinuations", "F\x80\x80\x80\x80\x80", {0, 1, 2, 3, 4, 5}, u"F\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
    // A four-byte lead cut short: each byte apart, as Qt's decoder reads it.
    {"TruncatedFourBytes", "\xF0\x9F\x98" "F", {0, 1, 2, 3}, u"\xFFFD\xFFFD\xFFFD" "F"},
    {"TruncatedAtTheEnd", "F\xF0\x9F\x98", {0, 1, 2, 3}, u"F\xFFFD\xFFFD\xFFFD"},
    // 0xF8 begins nothing, so the four bytes are four characters.
    {"FiveByteLead", "\xF8\x80\x80\x80", {0, 1, 2, 3}, u"\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"Overlong", "\xC0\x80\xE0\x80\x80", {0, 1, 2, 3, 4}, u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"Surrogate", "\xED\xA0\x80", {0, 1, 2}, u"\xFFFD\xFFFD\xFFFD"},
    {"BeyondTheLastCodePoint", "\xF4\x90\x80\x80", {0, 1, 2, 3}, u"\xFFFD\xFFFD\xFFFD\xFFFD"},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", {0}, u"\U0010FFFF"},
    {"NonCharacterIsACharacter", "\xEF\xBF\xBE", {0}, u"\xFFFE"},
};

INSTANTIATE_TEST_SUITE_P(Rows, Characters, testing::ValuesIn(kCharCases),
                         [](const testing::TestParamInfo<CharCase>& info) {
                           return std::string(info.param.Name);
                         });

// A step of one unit that lands inside a surrogate pair ends after it, and
// the offsets name each unit's character.
TEST(FieldUtf16, StepsOverPairsAndNamesEachUnitsCharacter) {
  FieldModel field;
  field.ReplaceAll("a😀b");
  EXPECT_EQ(StepUtf16(field, 1, 1), 5u);
  EXPECT_EQ(StepUtf16(field, 5, -1), 1u);
  EXPECT_EQ(StepUtf16(field, 0, 100), 6u) << "stops at the end";
  EXPECT_EQ(StepUtf16(field, 6, -100), 0u) << "stops at the start";
  EXPECT_EQ(Utf16Length(field, 1, 5), 2u);
  char16_t out[6];
  uint32_t offsets[6];
  ASSERT_EQ(ToUtf16(field, 1, 6, out, offsets), 3u);
  EXPECT_EQ(offsets[0], 0u);
  EXPECT_EQ(offsets[1], 0u);
  EXPECT_EQ(offsets[2], 4u);
}

}  // namespace
}  // namespace cherepakha
