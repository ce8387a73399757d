#pragma once

// A stretch of a field's text as Qt text, made without a layout: what a
// screen reader, an input method and the screen read. Control characters and
// line breaks read as spaces, as the platform's line edit shows them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QString>

#include "FieldModel.h"

namespace cherepakha {

// The characters between the boundaries from <= to as UTF-16 (see
// field/FieldUtf16.h). When `offsets` is given, it is filled with the byte
// offset from `from` of the character each UTF-16 unit belongs to.
QString FieldText(const FieldModel& model, size_t from, size_t to,
                  std::vector<uint32_t>* offsets = nullptr);

}  // namespace cherepakha
