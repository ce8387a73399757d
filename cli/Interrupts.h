#pragma once

// What a signal that ends the renderer must undo on its way out.

#include <string>

#include "AtomicFile.h"

namespace cherepakha {

// What must be undone when SIGINT, SIGTERM, SIGHUP or SIGXFSZ ends the
// renderer: the temporary files that would otherwise be left behind, and a
// progress line that would stay on the terminal. The handler does that much and lets the
// signal end the process at once, as it would have without one; a signal
// that was ignored when the renderer started stays ignored.

// Removes `path` if the process is interrupted, until ForgetOnInterrupt.
// Returns a handle for that call, or -1 when too many files are watched
// (then the file is not removed). Signals are held off while the path is
// recorded, so the handler never sees half of it.
int RemoveOnInterrupt(const std::string& path);
void ForgetOnInterrupt(int handle);

// Erases the current line of the terminal open as `fd` if the process is
// interrupted; -1 for none.
void ClearLineOnInterrupt(int fd);

// The watcher that gives the renderer's files (AtomicFile) to the handler:
// their named temporaries are removed when a signal ends the renderer.
TemporaryWatcher& InterruptWatcher();

}  // namespace cherepakha
