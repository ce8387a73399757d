// The field's characters against Qt's own UTF-8 decoding: random bytes, many
// of them not UTF-8, read as the same UTF-16 by both, so that what the field
// shows, counts and copies agrees with what a QString made of its bytes holds.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QString>

#include "FieldUtf16.h"

namespace cherepakha {
namespace {

TEST(FieldText, ReadsBytesAsQStringFromUtf8Does) {
  std::mt19937 random(17);
  // Bytes drawn mostly from the places where UTF-8 goes wrong: leads,
  // continuations, the bytes that begin nothing, and ASCII.
  const std::vector<unsigned char> pool = {'F', '+', 0x80, 0x8F, 0x90, 0xA0, 0xBF, 0xC0, 0xC1,
                                           0xC2, 0xD0, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4,
                                           0xF5, 0xF8, 0xFF, 0xB6, 0x96, 0x9F, 0x98};
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(random() % 12, '\0');
    for (char& byte : bytes) byte = static_cast<char>(pool[random() % pool.size()]);
    const QString expected = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    FieldModel field;
    field.ReplaceAll(bytes);
    std::u16string read(bytes.size(), u'\0');
    read.resize(ToUtf16(field, 0, field.Size(), read.data(), nullptr));
    ASSERT_EQ(QString::fromStdU16String(read), expected) << testing::PrintToString(bytes);
    ASSERT_EQ(Utf16Length(field, 0, field.Size()), static_cast<size_t>(expected.size()));
    size_t characters = 0;
    for (size_t pos = 0; pos < field.Size(); pos = field.NextChar(pos)) ++characters;
    size_t expectedCharacters = 0;
    for (qsizetype i = 0; i < expected.size(); ++i) {
      expectedCharacters += expected[i].isLowSurrogate() ? 0 : 1;
    }
    ASSERT_EQ(characters, expectedCharacters) << testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace cherepakha
