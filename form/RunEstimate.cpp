#include "RunEstimate.h"

#include <cmath>
#include <limits>

namespace cherepakha {

namespace {

constexpr long double kMinute = 60;
constexpr long double kHour = 60 * kMinute;
constexpr long double kDay = 24 * kHour;
// The mean Gregorian year, so that a century is what a calendar says.
constexpr long double kYear = 365.2425L * kDay;
constexpr long double kCentury = 100 * kYear;

// A unit and the next one up, in units of itself: 60 s make a minute.
struct Unit {
  long double Seconds;
  long double UpTo;  // whole units at which the next unit takes over
  const char* Name;  // empty for years, which decline
};

constexpr Unit kUnits[] = {
    {1, 60, "с"}, {kMinute, 60, "мин"}, {kHour, 24, "ч"}, {kDay, 365, "сут"}, {kYear, 101, ""}};

// "год", "года" or "лет" after `years`: 1, 21 год; 2–4, 22 года; 5–20, 11–14 лет.
const char* YearsWord(long long years) {
  const long long lastTwo = years % 100;
  const long long last = years % 10;
  if (lastTwo >= 11 && lastTwo <= 14) return "лет";
  if (last == 1) return "год";
  if (last >= 2 && last <= 4) return "года";
  return "лет";
}

}  // namespace

long double RunSeconds(uint64_t commands, double commandsPerSecond) {
  if (commands == UINT64_MAX || !(commandsPerSecond > 0)) {
    return std::numeric_limits<long double>::infinity();
  }
  return static_cast<long double>(commands) / static_cast<long double>(commandsPerSecond);
}

std::string EstimateText(long double seconds) {
  if (std::isnan(seconds) || seconds > kCentury) return "дольше века";
  if (seconds < 0.5L) return "меньше секунды";
  for (const Unit& unit : kUnits) {
    const long long whole = std::llroundl(seconds / unit.Seconds);
    if (whole >= unit.UpTo) continue;
    if (*unit.Name != '\0') return "≈ " + std::to_string(whole) + " " + unit.Name;
    return "≈ " + std::to_string(whole) + " " + YearsWord(whole);
  }
  return "дольше века";
}

}  // namespace cherepakha
