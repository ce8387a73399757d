/*
 * Checks FormatNumber against a table of exact strings, from padding and rounding of small values
 * to the switch to exponent form at 10^36.
 */
#include "NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cherepakha {
namespace {

struct Row {
  double Value;
  const char* Expected;
  const char* What;
};

TEST(NumberFormatTest, FormatsAsTheStatusLineShowsIt) {
  // The double nearest to 123456789012345678901 is 123456789012345683968; its first 18 digits end
  // in 683, the following 968 rounds them up to 684, and zeros fill the rest.
  const Row rows[] = {
      {0, "  0", "padded to three"},
      {7, "  7", ""},
      {-7, " -7", ""},
      {10, " 10", ""},
      {-90, "-90", "exactly three"},
      {360.4, "360", "rounds down"},
      {2.5, "  3", "half away from zero"},
      {-2.5, " -3", "half away from zero, negative"},
      {0.49, "  0", ""},
      {0.5, "  1", "half of one"},
      {999.5, "1000", "carry adds a digit"},
      {-0.3, " -0", "sign from the value, not the result"},
      {-5e-324, " -0", "tiniest negative denormal"},
      {123456, "123456", "longer results are not cut"},
      {-1234, "-1234", ""},
      {1e20, "100000000000000000000", "fixed form far past 2^64"},
      {0x1p70, "1180591620717411300000", "only 18 significant digits count"},
      {123456789012345678901.0, "123456789012345684000", "18th digit rounded"},
      {9.99999999999999e35, "999999999999999009000000000000000000", "last fixed-form magnitude"},
      {1e36, " 1.0E+0036", "exponent form from 10^36"},
      {1e300, " 1.0E+0300", ""},
      {-1e300, "-1.0E+0300", ""},
      {1.25e40, " 1.3E+0040", "two significant digits"},
      {9.96e40, " 1.0E+0041", "mantissa carry bumps the exponent"},
      {1.7976931348623157e308, " 1.8E+0308", "largest double"},
  };
  for (const Row& row : rows) {
    // The value streams with six significant digits, which turns 9.99999999999999e35 into 1e+36,
    // so the words beside it are what tell that row from the next.
    EXPECT_EQ(FormatNumber(row.Value), row.Expected) << row.Value << " " << row.What;
  }
}

}  // namespace
}  // namespace cherepakha
