#pragma once

// The renderer's request turned into actions on a form, with the command
// files opened, ready to run.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "CommandContent.h"
#include "Form.h"
#include "ProgressLine.h"
#include "RenderArguments.h"
#include "FormFit.h"

namespace cherepakha {

// Replaces the text of the step, angle or loop field.
struct TypeFieldText {
  std::string FieldTexts::*Target = &FieldTexts::Ahead;
  std::string Text;
  bool operator==(const TypeFieldText&) const = default;
};

// Replaces the command field's content: a text, an L-system, or a command
// file that is read as it runs, never held whole.
struct TypeContent {
  CommandContent Content;
  bool operator==(const TypeContent&) const = default;
};

// An action ready to run on the form: command files have been opened, or
// read into text where they cannot be read again (a pipe). Every typing of
// the command field is a TypeContent.
using FormAction = std::variant<TypeFieldText, TypeContent, PressButton, FitDrawing>;

// A command file that failed to read part-way through a run: the render stops
// there, as it does for a file that cannot be opened, rather than go on with
// half a file.
class CommandFileFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The actions with every command file read, or the first file that could not
// be read. BadFile tells a collection that cannot be read, holds a mistake or
// an entry refused (an error report, exit status 1) from a usage error.
struct LoadedActions {
  std::vector<FormAction> Actions;
  std::optional<std::string> Error;
  bool BadFile = false;
};

// Opens the command files of `actions` (reading whole those that cannot be
// read again) and reads their system files, in order, before anything runs,
// so an unreadable file stops the render before the form is touched:
// "cannot read 'x': …", or a system file's mistake after its name,
// "'x.lsys': Строка 2: нужно «символ=замена»". A system file becomes the
// typing of its system, then of its step and angle texts; so does a
// collection's entry (ReadCollectionArgument), with its angle alone. The texts are
// moved, not copied. Throws OutOfMemory naming the file that did not fit.
LoadedActions LoadActions(std::vector<Action> actions);

// The content that `actions` leave in the command field, as the last of them
// to type it gives it; null when none types it.
const CommandContent* LastContent(const std::vector<FormAction>& actions);

// Runs the actions on `form` in order, as a user typing and clicking would.
// Returns the error reports the window would have shown (the Press() texts,
// a fit's refusal), in order; an error report does not stop the actions
// after it. A fit keeps `fitMargin` pixels free on a surface of `surface`'s
// size. With a progress line, each
// press and each fit reports to it. Throws CommandFileFailure, with the file
// and the reason, when a command file fails to read during a run or a fit.
std::vector<std::string> RunActions(Form& form, std::vector<FormAction> actions,
                                    ProgressLine* progress = nullptr,
                                    int64_t fitMargin = kSurfaceFitMargin,
                                    SurfaceSize surface = {});

}  // namespace cherepakha
