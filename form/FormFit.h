#pragma once

// "Подобрать шаг" as both programs ask it: the angle read from the angle
// field's text, the fit made, why no step can be given in the words that the
// window's error box and the renderer's report both show, and a fit applied
// to the form.

#include <cstdint>
#include <optional>
#include <string>

#include "CommandSource.h"
#include "Form.h"
#include "StepFit.h"
#include "TurtleState.h"

namespace cherepakha {

// The margin a centred fit keeps on the drawing surface unless told
// otherwise, in the window's dialog and the renderer alike: 8 pixels.
inline constexpr int64_t kSurfaceFitMargin = DefaultFitMargin(kSurfaceSize, kSurfaceSize);

// What a fit asked with the fields' texts came to.
struct FormFit {
  StepFit Fit;
  // Why no step can be given, without the full stop that a report adds:
  // the angle field holds no angle, nothing moves, nothing fits, the
  // commands failed to read. Nothing when a step was found or the fit was
  // cancelled.
  std::optional<std::string> Refusal;
};

// FitStep for `commands` at the angle that the angle field's text
// `angleText` gives, with `turtle`'s heading (and position, from the turtle).
// An angle field that is not a number is refused before any pass; one too
// large for a double is refused with the error "Вправо" would report.
FormFit FitWithAngleText(const TTurtleState& turtle, const std::string& angleText,
                         CommandSource& commands, FitPlace place, const FitArea& area,
                         RunControl* control = nullptr);

// The fit of the form's own command field, angle field and turtle, centred
// on its surface with `margin` pixels kept free: the renderer's --fit.
FormFit FitFormCentred(const Form& form, int64_t margin, RunControl* control = nullptr);

// FitFormCentred within `area`, a surface of any size whose (0, 0) is its
// middle pixel: the renderer's --fit at a --size.
FormFit FitFormCentred(const Form& form, const FitArea& area, RunControl* control = nullptr);

// Applies a found fit to the form, as OK after "Подобрать шаг" does in the
// window: its step into the step field, and the turtle set down at its
// start when it has one.
void ApplyFit(Form& form, const StepFit& fit);

}  // namespace cherepakha
