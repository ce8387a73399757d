#pragma once

// Making the presses remembered since a reset again on another form, to draw
// the same drawing into another sink: a vector file of what the window shows.

#include <optional>
#include <string>

#include "DrawingSink.h"
#include "Form.h"
#include "PressRecord.h"
#include "RunControl.h"

namespace cherepakha {

// How a replay ended.
enum class ReplayEnd {
  Done,            // every press made again, ending as it had
  Cancelled,       // the replay's control was cancelled part-way
  NotRemembered,   // the record was lost: memory ran out while remembering
  FileChanged,     // a command file that was run no longer holds what was run
  FileUnreadable,  // a command file that was run cannot be read now
  WentOtherwise,   // a press ended otherwise than it had (memory ran out then)
};

struct ReplayOutcome {
  ReplayEnd End = ReplayEnd::Done;
  // For FileUnreadable, the file's failure ("cannot read 'x': Input/output
  // error"); for WentOtherwise, the report the press ended with at first, or
  // empty when it ended without one.
  std::string Detail;
};

// Resets `form` to the record's client size, as the reset that began the
// record did, attaches `sink` (when not null), which is told that reset, and
// makes every remembered press and lift again, each with the fields' texts
// and the command field's content it had, each stopped at the progress check
// where a cancel had stopped it: the sink is told the same moves as a sink
// attached to the form that remembered, from its last reset on. The sink is
// detached when the replay ends. Nothing is done at all, the sink told
// nothing, when the record was lost or a command file has changed or cannot
// be read: every file is checked against its prints first. Progress is
// reported to `control` as presses done, a long press's own progress
// counted within its share; a cancel stops the replay part-way, and a press
// that ends otherwise than it had stops it there.
ReplayOutcome ReplayPresses(const PressRecord& record, Form& form, DrawingSink* sink = nullptr,
                            RunControl* control = nullptr);

// At most how many commands (steps, turns, saves and restores) a replay of
// `record` goes through, counting a loop's repetition as two and a run as
// the length of its text, its system's expansion or what was read of its
// file; saturated at 2^64 - 1. Cheap: nothing is walked or read. Tells a
// short drawing, which is quick to make again at once, from a long one.
uint64_t ReplayedCommandsAtMost(const PressRecord& record);

// Why a replay that ended neither Done nor Cancelled drew nothing, or not
// all, in the window's words without a final full stop: "Файл команд
// изменился после того, как его выполнили: рисунок не повторить".
std::string ReplayRefusalText(const ReplayOutcome& outcome);

}  // namespace cherepakha
