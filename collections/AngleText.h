#pragma once

// The angle field's text for a turn of 360/N degrees.

#include <cstdint>
#include <string>

namespace cherepakha {

// 360/N as the shortest decimal that the angle field reads back (ReadReal)
// as the double nearest to 360/N: written without an exponent, with the
// fewest fraction digits that read back so. 360/4 is "90", 360/16 is
// "22.5", 360/7 is "51.42857142857143" (thirteen fraction digits read back
// as another double), 360/1000000 is "0.00036". `divisions` is from 1 to
// 1 000 000.
std::string AngleText(uint32_t divisions);

}  // namespace cherepakha
