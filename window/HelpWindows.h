#pragma once

// The two windows of the "Справка" menu: the command language in brief, and
// the program's name, version and licence.

#include <QString>

class QWidget;

namespace cherepakha {

// The command language as the help window shows it, in HTML: what F, +, -,
// [ and ] do, that "+" turns right and every other character is skipped,
// and the window's keys.
QString CommandsHelpHtml();

// Shows the command language in a window of its own beside `parent`, not
// modal, so that a person can type while reading it; a second call raises
// the one already shown.
void ShowCommandsHelp(QWidget* parent);

// The text of "О программе": the name, the version and the licence.
QString AboutText();

// Shows AboutText in a modal box over `parent`.
void ShowAbout(QWidget* parent);

}  // namespace cherepakha
