/*
 * Converts between byte positions and UTF-16 units by walking the model one character at a time,
 * with no state kept between calls. Counting and stepping rely on Utf16Units, while ToUtf16 tests
 * the code point itself, so the two must agree on which characters take two units.
 */
#include "FieldUtf16.h"

namespace cherepakha {

size_t Utf16Length(const FieldModel& model, size_t from, size_t to) {
  if (model.NonAsciiBytes() == 0) return to - from;
  size_t units = 0;
  for (size_t pos = from; pos < to;) {
    const Utf8Char c = model.CharAt(pos);
    units += Utf16Units(c);
    pos += c.Length;
  }
  return units;
}

size_t StepUtf16(const FieldModel& model, size_t pos, std::ptrdiff_t units) {
  const size_t size = model.Size();
  if (model.NonAsciiBytes() == 0) {
    if (units >= 0) return pos + std::min(static_cast<size_t>(units), size - pos);
    return pos - std::min(static_cast<size_t>(-units), pos);
  }
  if (units >= 0) {
    // A pair subtracts 2, so a step of 1 leaves -1 and ends the loop past it.
    while (units > 0 && pos < size) {
      const Utf8Char c = model.CharAt(pos);
      units -= static_cast<std::ptrdiff_t>(Utf16Units(c));
      pos += c.Length;
    }
    return pos;
  }
  while (units < 0 && pos > 0) {
    // Moves first, because CharAt needs the boundary where the character begins.
    pos = model.PreviousChar(pos);
    units += static_cast<std::ptrdiff_t>(Utf16Units(model.CharAt(pos)));
  }
  return pos;
}

size_t ToUtf16(const FieldModel& model, size_t from, size_t to, char16_t* out,
               uint32_t* offsets) {
  size_t units = 0;
  for (size_t pos = from; pos < to;) {
    const Utf8Char c = model.CharAt(pos);
    const auto offset = static_cast<uint32_t>(pos - from);
    if (c.Code > 0xFFFF) {
      // U+1F600 leaves 0xF600: its top bits 0x3D give 0xD83D, its low ten bits 0x200 give 0xDE00.
      const char32_t above = c.Code - 0x10000;
      out[units] = static_cast<char16_t>(0xD800 + (above >> 10));
      out[units + 1] = static_cast<char16_t>(0xDC00 + (above & 0x3FF));
      if (offsets != nullptr) offsets[units] = offsets[units + 1] = offset;
      units += 2;
    } else {
      out[units] = static_cast<char16_t>(c.Code);
      if (offsets != nullptr) offsets[units] = offset;
      units += 1;
    }
    pos += c.Length;
  }
  return units;
}

}  // namespace cherepakha
