#pragma once

// A field's text counted and converted in UTF-16 units, as Qt's strings,
// screen readers and input methods count it, while the field keeps UTF-8
// bytes. Written once here, so that the screen, a screen reader and an input
// method count every character alike (see Utf8.h for bytes that are not
// UTF-8). Each call costs in proportion to the stretch it walks; a text
// without non-ASCII bytes is counted without walking.

#include <cstddef>
#include <cstdint>

#include "FieldModel.h"

namespace cherepakha {

// The UTF-16 units of the characters between the boundaries from <= to.
size_t Utf16Length(const FieldModel& model, size_t from, size_t to);

// The boundary `units` UTF-16 units after the boundary `pos` (before it when
// negative), stopping at the text's ends; a step that would end inside a
// surrogate pair ends after the pair.
size_t StepUtf16(const FieldModel& model, size_t pos, std::ptrdiff_t units);

// Writes the characters between the boundaries from <= to as UTF-16 into
// `out`, which has room for to - from units (a character never takes more
// units than bytes), and, when `offsets` is given, the byte offset from
// `from` of the character each unit belongs to. Returns the units written.
size_t ToUtf16(const FieldModel& model, size_t from, size_t to, char16_t* out,
               uint32_t* offsets);

}  // namespace cherepakha
