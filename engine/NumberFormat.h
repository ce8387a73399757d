#pragma once

// The numbers of the status line, formatted to the character.

#include <string>

namespace cherepakha {

// Formats a coordinate or heading for the status line: the value rounded to
// an integer, half away from zero, right-aligned in at least three
// characters. 7 -> "  7", -0.3 -> " -0" (the sign comes from the value),
// 360.4 -> "360", 2.5 -> "  3", 123456 -> "123456". Only the first 18
// significant digits count, so 2^70 shows as "1180591620717411300000".
// From 10^36 on the exponent form takes over: 1e300 -> " 1.0E+0300".
std::string FormatNumber(double value);

}  // namespace cherepakha
