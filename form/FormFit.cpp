/*
 * Reads the angle text, asks FitStep for a step at that angle and words the outcomes that give
 * none, cancelling aside. Both centred fits end in FitWithAngleText and take the form as const, so
 * the form changes only when ApplyFit is called with the result.
 */
#include "FormFit.h"

#include <exception>

#include "FieldRead.h"

namespace cherepakha {

FormFit FitWithAngleText(const TTurtleState& turtle, const std::string& angleText,
                         CommandSource& commands, FitPlace place, const FitArea& area,
                         RunControl* control) {
  RealRead angle;
  try {
    // "1e400" throws here and is refused in the error report's words, while "1e" returns with
    // ErrorPosition 3 and is refused by the check below.
    angle = ReadReal(angleText);
  } catch (const std::exception& error) {
    // An angle too large for a double, as "Вправо" would report it.
    return {{}, ErrorReportOf(error)};
  }
  if (!angle.Valid()) return {{}, "Чтобы подобрать шаг, в поле «Вправо» нужен угол"};

  FormFit answer{FitStep(turtle, angle.Value, commands, place, area, control), std::nullopt};
  switch (answer.Fit.Outcome) {
    case StepFitOutcome::Found:
    case StepFitOutcome::Cancelled: break;
    case StepFitOutcome::AnyStepFits:
      answer.Refusal = "Рисунок помещается с любым шагом: черепаха не сдвигается";
      break;
    case StepFitOutcome::NothingFits:
      answer.Refusal = "Ни с каким шагом рисунок не помещается на поверхности";
      break;
    case StepFitOutcome::SourceFailed:
      answer.Refusal = commands.Failure().value_or("cannot read the commands");
      break;
  }
  return answer;
}

FormFit FitFormCentred(const Form& form, int64_t margin, RunControl* control) {
  return FitFormCentred(form, FitArea{kSurfaceSize, kSurfaceSize, margin}, control);
}

FormFit FitFormCentred(const Form& form, const FitArea& area, RunControl* control) {
  // Held in a local so that the source outlives the reference passed on.
  const std::shared_ptr<CommandSource> commands = AlgoCommands(form);
  return FitWithAngleText(form.Engine().State(), form.Fields.Right, *commands, FitPlace::Centred,
                          area, control);
}

void ApplyFit(Form& form, const StepFit& fit) {
  // StepText is copied unchecked, so the fit must be a found one; an empty Refusal does not prove
  // that, since a cancelled fit has none either.
  form.Fields.Ahead = fit.StepText;
  if (fit.Start) form.MoveTurtleTo(fit.Start->X, fit.Start->Y);
}

}  // namespace cherepakha
