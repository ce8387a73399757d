#pragma once

// The user's settings: one file, cherepakha/cherepakha.conf under the
// configuration folder ($XDG_CONFIG_HOME, or ~/.config), which keeps the
// files opened last and the pace runs were timed at.

#include <QSettings>

namespace cherepakha {

// A handle on the settings file; what is set is written when it goes.
QSettings UserSettings();

}  // namespace cherepakha
