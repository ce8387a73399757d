#pragma once

// One record of a field's undo history, kept as what its edit took away.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "GapText.h"
#include "SystemText.h"

namespace cherepakha {

// One change of a field's text, as its undo history keeps it: where, what
// kind, and the bytes that are not in the text. An insertion holds no bytes
// while it is applied (they are in the text) and takes them out of the text
// when undone; a removal holds the bytes it removed. So the history never
// holds a copy of the text, only what the edits took away.
//
// A swap exchanges what the field shows, a text or an L-system, with the one
// the record holds: showing a system puts the text away here. Turning a
// system into text is a swap that changes no byte (Made): it puts the
// system away, and the text when undone, and leaves the cursor where it is.
struct EditRecord {
  enum class Kind { Insert, Remove, Swap, Made };

  Kind What = Kind::Insert;
  size_t Pos = 0;
  size_t Length = 0;
  std::string Bytes;
  // The number of the edit that the record belongs to. Records of one edit
  // share it: a paste over a selection is a removal and an insertion undone
  // together.
  uint64_t Edit = 0;
  // The cursor and selection anchor before the edit, restored by its undo.
  size_t CursorBefore = 0;
  size_t AnchorBefore = 0;
  // A swap's text and system that are not shown.
  GapText Text;
  std::unique_ptr<SystemText> System;
};

}  // namespace cherepakha
