#pragma once

// The turtle of window/cherepakha.svg, as the title bar and the task switcher
// show it.

#include <QIcon>

namespace cherepakha {

// The program's icon at every size its pictures come in (16 to 256 pixels),
// drawn from window/cherepakha.svg into the program itself, so that no image
// plugin is needed to show it.
QIcon ProgramIcon();

}  // namespace cherepakha
