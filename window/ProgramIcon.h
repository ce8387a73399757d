#pragma once

// The turtle of window/cherepakha.svg, as the title bar and the task switcher
// show it, and the desktop entry they find it by.

#include <QIcon>

namespace cherepakha {

// The program's icon at every size its pictures come in (16 to 256 pixels),
// drawn from window/cherepakha.svg into the program itself, so that no image
// plugin is needed to show it.
QIcon ProgramIcon();

// The installed desktop entry's name without ".desktop"
// (share/applications/org.cherepakha.cherepakha.desktop), which the program
// announces so that the desktop shows that entry's name and icon.
inline constexpr char kDesktopEntry[] = "org.cherepakha.cherepakha";

}  // namespace cherepakha
