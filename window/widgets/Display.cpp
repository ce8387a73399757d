/*
 * Judges from three environment values whether a window has anywhere to open, and words the
 * failure as one line for the terminal. One function answers before Qt starts, the other after Qt
 * has failed to connect, and both end with the same advice.
 */
#include "Display.h"

namespace cherepakha {

namespace {

constexpr char kHowToRun[] =
    "run it under Xvfb with 'xvfb-run cherepakha', or draw without a window with "
    "'cherepakha-render'";

bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<std::string> MissingDisplayMessage(const char* display, const char* waylandDisplay,
                                                 const char* platform) {
  if (IsSet(platform) || IsSet(display) || IsSet(waylandDisplay)) return std::nullopt;
  return std::string(
             "cherepakha: no display to open the window on (neither DISPLAY nor "
             "WAYLAND_DISPLAY is set); ") +
         kHowToRun;
}

std::string UnreachableDisplayMessage(const char* display, const char* waylandDisplay,
                                      const char* platform) {
  std::string where;
  // The order is that of precedence: an explicit platform overrides Qt's own choice, so with
  // platform "xcb" and display ":99" the line names xcb.
  if (IsSet(platform)) {
    where = std::string("the Qt platform '") + platform + "'";
  } else if (IsSet(display)) {
    where = std::string("X11 display ") + display;
  } else if (IsSet(waylandDisplay)) {
    where = std::string("Wayland display ") + waylandDisplay;
  } else {
    where = "any display";
  }
  return "cherepakha: cannot open a window on " + where + "; " + kHowToRun;
}

}  // namespace cherepakha
