#include "AngleText.h"

#include <cstdio>

#include "FieldRead.h"

namespace cherepakha {

std::string AngleText(uint32_t divisions) {
  // A division of doubles is rounded correctly, so this is the double
  // nearest to 360/N.
  const double nearest = 360.0 / divisions;
  char text[80] = "";
  // Fixed notation with as few fraction digits as read back: no exponent,
  // and no fewer digits than a shorter text would need. Seventeen
  // significant digits tell any double from its neighbours, which for angles
  // down to 360/kMaxAngleDivisions takes at most some 21 fraction digits;
  // the field reads through extended precision, so a few more are allowed
  // in case a text rounded twice misses by one.
  for (int digits = 0; digits <= 40; ++digits) {
    std::snprintf(text, sizeof text, "%.*f", digits, nearest);
    const RealRead read = ReadReal(text);
    if (read.Valid() && read.Value == nearest) break;
  }
  return text;
}

}  // namespace cherepakha
