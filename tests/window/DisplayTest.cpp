/*
 * Calls the two builders of display error messages with the values of DISPLAY, WAYLAND_DISPLAY and
 * QT_QPA_PLATFORM as plain arguments, so the process environment is left alone. The first builder
 * gives a message only when none of the three is usable. The second gives one for a chosen display
 * and must name it. Rows of cases drive both.
 */
#include "Display.h"

#include <gtest/gtest.h>

#include "OffscreenApplication.h"

namespace cherepakha {
namespace {

[[maybe_unused]] const bool kApplication = UseOffscreenApplication();

struct DisplayCase {
  // Null stands for an unset variable and "" for one that is set but empty; the rows need both.
  const char* Display;
  const char* WaylandDisplay;
  const char* Platform;
  bool Refused;
};

TEST(WindowDisplay, RefusesOnlyWithoutAnyDisplayOrPlatform) {
  const DisplayCase cases[] = {
      {nullptr, nullptr, nullptr, true},       // nothing set: a terminal without a desktop
      {"", "", "", true},                      // set but empty counts as unset
      {":99", nullptr, nullptr, false},        // X11, e.g. Xvfb
      {nullptr, "wayland-0", nullptr, false},  // Wayland
      {nullptr, nullptr, "offscreen", false},  // an explicit platform is trusted
      {"", nullptr, "vnc", false},
  };
  for (const DisplayCase& c : cases) {
    // Null prints as "(unset)", which keeps a failing row with null apart from one with "".
    SCOPED_TRACE(testing::Message()
                 << "DISPLAY=" << (c.Display ? c.Display : "(unset)")
                 << " WAYLAND_DISPLAY=" << (c.WaylandDisplay ? c.WaylandDisplay : "(unset)")
                 << " QT_QPA_PLATFORM=" << (c.Platform ? c.Platform : "(unset)"));
    EXPECT_EQ(MissingDisplayMessage(c.Display, c.WaylandDisplay, c.Platform).has_value(),
              c.Refused);
  }
}

TEST(WindowDisplay, MessageIsOneLineNamingTheWaysToRun) {
  const auto message = MissingDisplayMessage(nullptr, nullptr, nullptr);
  // Stops here on an empty optional, which the lines below would dereference.
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->find('\n'), std::string::npos);
  EXPECT_NE(message->find("xvfb-run cherepakha"), std::string::npos) << *message;
  EXPECT_NE(message->find("cherepakha-render"), std::string::npos) << *message;
}

struct UnreachableCase {
  const char* Display;
  const char* WaylandDisplay;
  const char* Platform;
  const char* Named;
};

TEST(WindowDisplay, UnreachableDisplayIsNamedInOneLine) {
  // The platform is named ahead of both displays, and an empty DISPLAY falls through to the
  // Wayland name.
  const UnreachableCase cases[] = {
      {":99", nullptr, nullptr, "X11 display :99"},
      {nullptr, "wayland-1", nullptr, "Wayland display wayland-1"},
      {":99", "wayland-1", "xcb", "the Qt platform 'xcb'"},  // the platform Qt was told to use
      {"", "wayland-1", nullptr, "Wayland display wayland-1"},
  };
  for (const UnreachableCase& c : cases) {
    SCOPED_TRACE(c.Named);
    const std::string message = UnreachableDisplayMessage(c.Display, c.WaylandDisplay, c.Platform);
    EXPECT_NE(message.find(c.Named), std::string::npos) << message;
    EXPECT_NE(message.find("xvfb-run cherepakha"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace cherepakha
