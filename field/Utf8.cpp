/*
 * Decodes one character from raw bytes: the lead byte sets the length and the smallest code
 * allowed, and each continuation byte adds six bits. Every rejection takes exactly one byte, so a
 * caller stepping by Length always advances.
 */
#include "Utf8.h"

namespace cherepakha {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

Utf8Char DecodeUtf8(const unsigned char* bytes, size_t available) {
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return {lead, 1};
  size_t length = 0;
  char32_t code = 0;
  char32_t smallest = 0;
  // 0x80-0xC1 begin nothing (a continuation, or an overlong two-byte form);
  // 0xF5 and above would go beyond U+10FFFF.
  if (lead >= 0xC2 && lead < 0xE0) {
    length = 2;
    code = lead & 0x1F;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3;
    code = lead & 0x0F;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    length = 4;
    code = lead & 0x07;
    smallest = 0x10000;
  } else {
    return {kReplacement, 1};
  }
  if (available < length) return {kReplacement, 1};
  for (size_t i = 1; i < length; ++i) {
    if (!IsUtf8Continuation(bytes[i])) return {kReplacement, 1};
    code = (code << 6) | (bytes[i] & 0x3F);
  }
  // E0 9F BF gives 0x7FF, below 0x800, and ED A0 80 gives 0xD800; both are refused.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return {kReplacement, 1};
  }
  return {code, length};
}

}  // namespace cherepakha
