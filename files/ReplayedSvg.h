#pragma once

// The window's drawing as vectors: the presses it remembers since its last
// reset made again into the SVG writer, to a file through the atomic writer
// or to a text for the clipboard.

#include <optional>
#include <string>

#include "FileMessages.h"
#include "PressRecord.h"
#include "PressReplay.h"
#include "RunControl.h"

namespace cherepakha {

// What saving a replayed drawing came to: the file is in place exactly when
// the replay ended Done and there is no failure.
struct ReplayedSvgSave {
  ReplayOutcome Replay;
  // Why the file could not be written (the system's reason); nothing when
  // it was, or when the replay ended otherwise and the file was given up.
  std::optional<FileFailure> Failure;
};

// Writes the drawing of `record` as an SVG picture of the surface's size to
// `path`: a fresh form replays the presses (ReplayPresses) with the SVG
// writer attached, and the file is placed only once the replay has ended as
// the drawing did. A replay cancelled through `control`, or refused (a
// record lost, a command file changed), leaves `path` as it was.
ReplayedSvgSave SaveReplayedSvg(const std::string& path, const PressRecord& record,
                                RunControl* control = nullptr);

// The SVG text of `record`'s drawing, as SaveReplayedSvg would write it;
// empty unless the replay ended Done. Throws std::bad_alloc when the text
// does not fit: meant for short drawings (ReplayedCommandsAtMost).
struct ReplayedSvgText {
  ReplayOutcome Replay;
  std::string Text;
};
ReplayedSvgText ReplayedSvgTextOf(const PressRecord& record);

}  // namespace cherepakha
