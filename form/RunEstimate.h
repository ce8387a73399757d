#pragma once

// How long a run will take, in the words the window shows beside the rounds
// and in the progress dialog: "≈ 12 с", "≈ 3 ч", "дольше века".

#include <cstdint>
#include <string>

namespace cherepakha {

// The rate assumed before the window has timed a run of its own: a modest
// machine's pace on a system drawn with a small step.
inline constexpr double kDefaultCommandsPerSecond = 1e8;

// Runs estimated longer than this are named in a question before they start.
inline constexpr long double kAskFirstSeconds = 60;

// The seconds `commands` take at `commandsPerSecond`; a count of UINT64_MAX
// (an expansion too long to count) or a rate that is not positive gives
// infinity.
long double RunSeconds(uint64_t commands, double commandsPerSecond);

// `seconds` in words, rounded to the nearest whole unit, the unit chosen
// after rounding so that 59.7 s reads "≈ 1 мин", not "≈ 60 с":
// "меньше секунды" below half a second, then "≈ 12 с", "≈ 5 мин", "≈ 3 ч",
// "≈ 4 сут", "≈ 2 года", and "дольше века" past a hundred years (infinity
// too). Years take the Russian plural ("1 год", "3 года", "11 лет").
std::string EstimateText(long double seconds);

}  // namespace cherepakha
