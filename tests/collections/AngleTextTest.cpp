#include "AngleText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FieldRead.h"

namespace cherepakha {
namespace {

struct AngleRow {
  uint32_t Divisions;
  const char* Text;
};

const AngleRow kAngles[] = {
    {1, "360"},        {4, "90"},    {6, "60"},
    {8, "45"},         {16, "22.5"}, {7, "51.42857142857143"},
    {3, "120"},        {9, "40"},    {1000000, "0.00036"},
    {999999, "0.00036000036000036"},
};

TEST(AngleTextTest, ShortestTextOfSomeAngles) {
  for (const AngleRow& row : kAngles) {
    SCOPED_TRACE(row.Divisions);
    EXPECT_EQ(AngleText(row.Divisions), row.Text);
  }
}

// For every N up to 100 000: the text reads back through the angle field as
// the nearest double to 360/N, and the same number with one fraction digit
// fewer does not.
TEST(AngleTextTest, ReadsBackAsTheNearestDoubleAndIsShortest) {
  for (uint32_t n = 1; n <= 100000; ++n) {
    const double nearest = 360.0 / n;
    const std::string text = AngleText(n);
    const RealRead read = ReadReal(text);
    ASSERT_TRUE(read.Valid()) << n << ": " << text;
    ASSERT_EQ(read.Value, nearest) << n << ": " << text;
    ASSERT_EQ(text.find_first_of("eE"), std::string::npos) << n << ": " << text;
    const std::size_t point = text.find('.');
    if (point == std::string::npos) continue;
    const int fraction = static_cast<int>(text.size() - point - 1);
    ASSERT_NE(text.back(), '0') << n << ": " << text;
    char shorter[80];
    std::snprintf(shorter, sizeof shorter, "%.*f", fraction - 1, nearest);
    ASSERT_NE(ReadReal(shorter).Value, nearest) << n << ": " << text << " " << shorter;
  }
}

}  // namespace
}  // namespace cherepakha
