#pragma once

// The edit fields' texts read as numbers, as the buttons read them.

#include <cstdint>
#include <string_view>

namespace cherepakha {

// A field's text read as a number. ErrorPosition is 0 for a valid text and
// otherwise the 1-based position of the byte where the text stopped being a
// number (an empty text gives 1).
struct RealRead {
  double Value = 0;
  int32_t ErrorPosition = 0;
  bool Valid() const { return ErrorPosition == 0; }
};

struct IntegerRead {
  int32_t Value = 0;
  int32_t ErrorPosition = 0;
  bool Valid() const { return ErrorPosition == 0; }
};

// Reads a real: leading spaces (code 32 only), an optional sign, digits with
// an optional "." and fraction, an optional exponent; "." is the decimal
// separator whatever the locale. " 10", "+.5", "5.", "." (0), "E5" (0) and
// "1e2" are numbers; "", "-", "10 ", "1,5" and "1e" are not. The value is
// computed in x87 extended precision and stored into a double. Throws
// FloatError(Overflow) when the magnitude is beyond the double range;
// magnitudes below it become denormal or zero.
RealRead ReadReal(std::string_view text);

// Reads a 32-bit integer: leading spaces, an optional sign, then decimal
// digits in the signed 32-bit range, or "$", "x", "X", "0x" or "0X" and
// hexadecimal digits whose value fits 32 bits, taken as a signed pattern
// ("$FFFFFFFF" is -1, "-$A" is -10). Never throws.
IntegerRead ReadInteger(std::string_view text);

}  // namespace cherepakha
