// The estimate's words for a table of counts and rates, around each place
// where the unit changes or the rounding turns.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "RunEstimate.h"

namespace cherepakha {
namespace {

struct EstimateCase {
  uint64_t Commands;
  double Rate;  // commands per second
  const char* Text;
};

constexpr long double kYearSeconds = 365.2425L * 86400;

TEST(RunEstimate, WordsForCountsAndRates) {
  const EstimateCase cases[] = {
      {0, 1e8, "меньше секунды"},
      {49'999'999, 1e8, "меньше секунды"},  // just below half a second
      {50'000'000, 1e8, "≈ 1 с"},           // half a second rounds up
      {1'200'000'000, 1e8, "≈ 12 с"},
      {5'940'000'000, 1e8, "≈ 59 с"},   // 59.4 s
      {5'960'000'000, 1e8, "≈ 1 мин"},  // 59.6 s rounds to a minute, not "60 с"
      {4'294'967'294, 1e8, "≈ 43 с"},   // the dragon of 30 rounds at the default rate
      {4'294'967'294, 2e7, "≈ 4 мин"},  // 214.7 s
      {90, 1, "≈ 2 мин"},               // 1.5 min rounds up
      {3'570, 1, "≈ 1 ч"},              // 59.5 min
      {3 * 3'600, 1, "≈ 3 ч"},
      {3'600 * 23 + 1'700, 1, "≈ 23 ч"},   // 23.47 h
      {3'600 * 23 + 1'900, 1, "≈ 1 сут"},  // 23.53 h
      {86'400 * 200, 1, "≈ 200 сут"},
      {86'400 * 365, 1, "≈ 1 год"},  // 365 days are counted in years
      {static_cast<uint64_t>(2 * kYearSeconds), 1, "≈ 2 года"},
      {static_cast<uint64_t>(5 * kYearSeconds), 1, "≈ 5 лет"},
      {static_cast<uint64_t>(11 * kYearSeconds), 1, "≈ 11 лет"},
      {static_cast<uint64_t>(21 * kYearSeconds), 1, "≈ 21 год"},
      {static_cast<uint64_t>(22 * kYearSeconds), 1, "≈ 22 года"},
      {static_cast<uint64_t>(100 * kYearSeconds), 1, "≈ 100 лет"},
      {static_cast<uint64_t>(100 * kYearSeconds) + 86'400, 1, "дольше века"},
      {UINT64_MAX - 1, 1e8, "дольше века"},  // F=FF past 64 rounds
      {UINT64_MAX, 1e12, "дольше века"},     // too long to count, whatever the rate
      {1'000, 0, "дольше века"},             // no rate measured: no promise
  };
  for (const EstimateCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Commands) + " commands at " + std::to_string(c.Rate) + "/s");
    EXPECT_EQ(EstimateText(RunSeconds(c.Commands, c.Rate)), c.Text);
  }
}

TEST(RunEstimate, NotANumberAndInfinityAreNoPromise) {
  EXPECT_EQ(EstimateText(std::numeric_limits<long double>::infinity()), "дольше века");
  EXPECT_EQ(EstimateText(std::numeric_limits<long double>::quiet_NaN()), "дольше века");
}

TEST(RunEstimate, AsksFirstOnlyPastAMinute) {
  EXPECT_FALSE(RunSeconds(6'000'000'000, 1e8) > kAskFirstSeconds);
  EXPECT_TRUE(RunSeconds(6'000'000'001, 1e8) > kAskFirstSeconds);
}

}  // namespace
}  // namespace cherepakha
