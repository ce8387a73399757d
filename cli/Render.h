#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Form.h"
#include "ProgressLine.h"
#include "RenderArguments.h"

namespace cherepakha {

// An action ready to run on the form: command files have been read into text.
using FormAction = std::variant<TypeText, TypeLSystem, PressButton>;

// The actions with every command file read, or the first file that could not
// be read.
struct LoadedActions {
  std::vector<FormAction> Actions;
  std::optional<std::string> Error;
};

// Reads the command files and system files of `actions`, in order, before
// anything runs, so an unreadable file stops the render before the form is
// touched: "cannot read 'x': …", or a system file's mistake after its name,
// "'x.lsys': Строка 2: нужно «символ=замена»". A system file becomes the
// typing of its system, then of its step and angle texts. The texts are
// moved, not copied. Throws OutOfMemory naming the file that did not fit.
LoadedActions LoadActions(std::vector<Action> actions);

// Whether the command field holds an L-system once `actions` have run on a
// form whose field holds text.
bool EndsWithLSystem(const std::vector<FormAction>& actions);

// Runs the actions on `form` in order, as a user typing and clicking would.
// Returns the error reports the window would have shown (the Press() texts),
// in order; an error report does not stop the actions after it. With a
// progress line, each press reports to it.
std::vector<std::string> RunActions(Form& form, std::vector<FormAction> actions,
                                    ProgressLine* progress = nullptr);

}  // namespace cherepakha
