#pragma once

// The one place that says what a character of a field's bytes is. The bytes
// need not be UTF-8 (a command file is taken as it is), so every byte must
// belong to some character: a character is a well-formed UTF-8 sequence, or
// else a single byte, shown as U+FFFD. This is how Qt's UTF-8 decoder
// (QString::fromUtf8) reads bytes too, so the field shows, counts, copies and
// steps over "F\xF0\x9F\x98F" as the four characters "F", U+FFFD, U+FFFD and
// "F" plus one more U+FFFD, exactly as a QString made of those bytes holds
// them; the cursor, a screen reader and an input method all agree with the
// screen.

#include <cstddef>

namespace cherepakha {

// One character of a field's text: its code point (U+FFFD for a byte that
// begins no well-formed sequence) and how many bytes it takes (1 to 4).
struct Utf8Char {
  char32_t Code = 0;
  size_t Length = 1;
};

// The UTF-8 continuation bytes are 10xxxxxx.
inline bool IsUtf8Continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The character that begins at bytes[0], given the `available` bytes from
// there on (at least one). Well-formed means: a lead byte, the continuation
// bytes it announces, no overlong form, no surrogate and nothing beyond
// U+10FFFF; anything else is the one byte bytes[0] as U+FFFD.
Utf8Char DecodeUtf8(const unsigned char* bytes, size_t available);

// How many UTF-16 units a character takes: two beyond the basic plane.
inline size_t Utf16Units(const Utf8Char& c) {
  return c.Code > 0xFFFF ? 2 : 1;
}

}  // namespace cherepakha
