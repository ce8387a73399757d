#include "GapText.h"

#include <algorithm>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace cherepakha {
namespace {

std::string Whole(const GapText& text) {
  return text.Slice(0, text.Size());
}

// Random edits anywhere, checked against a plain string after each one, so
// that every way the gap can move, grow and be lent is met.
TEST(GapText, EditsAgreeWithAPlainString) {
  std::mt19937 random(7);
  GapText text;
  std::string reference;
  for (int i = 0; i < 20000; ++i) {
    const size_t pos = reference.empty() ? 0 : random() % (reference.size() + 1);
    switch (random() % 6) {
      case 0:
      case 1:
      case 2: {
        // Any byte, so that the count of non-ASCII bytes is kept too.
        const std::string bytes(random() % 300, static_cast<char>(random() % 256));
        text.Insert(pos, bytes);
        reference.insert(pos, bytes);
        break;
      }
      case 3:
      case 4: {
        const size_t length = std::min<size_t>(random() % 200, reference.size() - pos);
        ASSERT_EQ(text.Erase(pos, length), reference.substr(pos, length)) << "step " << i;
        reference.erase(pos, length);
        break;
      }
      default: {
        std::string borrower;
        text.LendTo(borrower);
        ASSERT_EQ(borrower, reference) << "step " << i;
        ASSERT_TRUE(text.Lent());
        text.TakeBack();
        EXPECT_TRUE(borrower.empty());
      }
    }
    ASSERT_EQ(text.Size(), reference.size()) << "step " << i;
    const auto nonAscii = static_cast<size_t>(
        std::count_if(reference.begin(), reference.end(), [](char c) { return c & 0x80; }));
    ASSERT_EQ(text.NonAsciiBytes(), nonAscii) << "step " << i;
    if (i % 97 == 0) {
      ASSERT_EQ(Whole(text), reference) << "step " << i;
    }
  }
  EXPECT_EQ(Whole(text), reference);
}

TEST(GapText, LendingMovesTheBufferWithoutCopyingIt) {
  GapText text;
  text.Insert(0, std::string(100000, 'F'));
  text.Insert(50000, "+-");  // the gap now sits in the middle
  std::string borrower;
  text.LendTo(borrower);
  const char* lent = borrower.data();
  EXPECT_EQ(text.LentData(), lent);
  EXPECT_EQ(text.At(50000), '+');
  text.TakeBack();
  // Typing after the loan finds room in the old gap: the buffer stays.
  text.Insert(text.Size(), "F");
  std::string again;
  text.LendTo(again);
  EXPECT_EQ(again.data(), lent);
  EXPECT_EQ(again.size(), 100003u);
  text.TakeBack();
}

TEST(GapText, ErasingEverythingHandsTheBufferOver) {
  GapText text;
  text.Adopt(std::string(1000, 'x'));
  std::string borrower;
  text.LendTo(borrower);
  const char* buffer = borrower.data();
  text.TakeBack();
  const std::string removed = text.Erase(0, text.Size());
  EXPECT_EQ(removed.data(), buffer);
  EXPECT_EQ(removed, std::string(1000, 'x'));
  EXPECT_TRUE(text.Empty());
}

}  // namespace
}  // namespace cherepakha
