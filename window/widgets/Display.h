#pragma once

// Whether the window has a display to open on, decided before Qt is asked
// so that the failure can be said plainly.

#include <optional>
#include <string>

namespace cherepakha {

// The arguments below are the values of the environment variables DISPLAY,
// WAYLAND_DISPLAY and QT_QPA_PLATFORM, null when unset; an empty value counts
// as unset.

// Why the window cannot be opened, as one line for the terminal, or nothing
// when there is somewhere to show it. An explicit Qt platform is trusted as it
// is ("offscreen" needs no display); otherwise an X11 or a Wayland display
// must be named.
std::optional<std::string> MissingDisplayMessage(const char* display, const char* waylandDisplay,
                                                 const char* platform);

// The line for a display that is named but could not be opened, such as
// DISPLAY=:99 after its Xvfb has gone: "cherepakha: cannot open a window on
// X11 display :99; run it ...".
std::string UnreachableDisplayMessage(const char* display, const char* waylandDisplay,
                                      const char* platform);

}  // namespace cherepakha
