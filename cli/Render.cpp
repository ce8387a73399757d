/*
 * Turns a request into form actions, then runs them, in two separate passes. LoadActions opens or
 * reads the named files and reduces texts, systems and collection entries to typing into fields,
 * stopping at the first error. RunActions applies such a list to the form in order, gathering
 * error reports and throwing if a command file failed during a fit or a run. LastContent finds the
 * content a list leaves in the command field.
 */
#include "Render.h"

#include <utility>

#include "CommandFile.h"
#include "FileNames.h"
#include "FormFit.h"

namespace cherepakha {
namespace {

// The typing of a field's text as the form takes it: the command field's
// text is its content.
FormAction Typing(TypeText typed) {
  switch (typed.Target) {
    case Field::Ahead: return TypeFieldText{&FieldTexts::Ahead, std::move(typed.Text)};
    case Field::Right: return TypeFieldText{&FieldTexts::Right, std::move(typed.Text)};
    case Field::Loop: return TypeFieldText{&FieldTexts::Loop, std::move(typed.Text)};
    case Field::Algo: break;
  }
  // Only Algo gets here: its text is wrapped as content because the command field can also hold a
  // system or a file.
  return TypeContent{CommandContent::FromText(std::move(typed.Text))};
}

}  // namespace

LoadedActions LoadActions(std::vector<Action> actions) {
  LoadedActions loaded;
  // A starting size only: one system file can become three actions.
  loaded.Actions.reserve(actions.size());
  for (Action& action : actions) {
    if (TypeText* typed = std::get_if<TypeText>(&action)) {
      loaded.Actions.push_back(Typing(std::move(*typed)));
    } else if (TypeLSystem* system = std::get_if<TypeLSystem>(&action)) {
      loaded.Actions.push_back(
          TypeContent{CommandContent::FromSystem(std::move(system->Expansion))});
    } else if (PressButton* press = std::get_if<PressButton>(&action)) {
      loaded.Actions.emplace_back(std::in_place_type<PressButton>, PressButton{press->Pressed});
    } else if (std::holds_alternative<FitDrawing>(action)) {
      loaded.Actions.emplace_back(std::in_place_type<FitDrawing>);
    } else if (TypeSystemFile* systemFile = std::get_if<TypeSystemFile>(&action)) {
      SystemFileArgument read;
      if (IsCollectionFileName(systemFile->Path)) {
        CollectionArgument entry =
            ReadCollectionArgument(systemFile->Path, systemFile->Entry, systemFile->Rounds);
        // The empty list drops what was loaded so far, so an error never comes with half a
        // request.
        if (entry.Error) return {{}, std::move(entry.Error), entry.FileToBlame};
        read.File = std::move(entry.File);
      } else {
        read = ReadSystemFileArgument(systemFile->Path);
      }
      if (read.Error) return {{}, std::move(read.Error)};
      // The fields are independent, so typing the system before the step and
      // angle does what the file's own order would.
      loaded.Actions.push_back(
          TypeContent{CommandContent::FromSystem(std::move(read.File->Expansion))});
      // An absent text adds no action, so the field keeps what it held before.
      if (read.File->Ahead) {
        loaded.Actions.push_back(TypeFieldText{&FieldTexts::Ahead, std::move(*read.File->Ahead)});
      }
      if (read.File->Right) {
        loaded.Actions.push_back(TypeFieldText{&FieldTexts::Right, std::move(*read.File->Right)});
      }
    } else {
      // Anything left must be a TypeFile: a new kind of Action needs its own branch above, or
      // std::get throws here.
      OpenedCommandFile file = OpenCommandFile(std::get<TypeFile>(action).Path);
      if (file.Source) {
        loaded.Actions.push_back(TypeContent{CommandContent::FromFile(std::move(file.Source))});
        continue;
      }
      if (file.Read.Error) return {{}, std::move(file.Read.Error)};
      loaded.Actions.push_back(TypeContent{CommandContent::FromText(std::move(file.Read.Text))});
    }
  }
  return loaded;
}

// A later typing overrides an earlier one. The pointer leads into `actions`, so it must not
// outlive the vector or a change to it.
const CommandContent* LastContent(const std::vector<FormAction>& actions) {
  const CommandContent* last = nullptr;
  for (const FormAction& action : actions) {
    if (const auto* typed = std::get_if<TypeContent>(&action)) last = &typed->Content;
  }
  return last;
}

std::vector<std::string> RunActions(Form& form, std::vector<FormAction> actions,
                                    ProgressLine* progress, int64_t fitMargin,
                                    SurfaceSize surface) {
  std::vector<std::string> reports;
  // Stops the actions when a command file failed in what just ran.
  const auto checkFile = [&form] {
    if (const CommandSource* file = form.Algo.File()) {
      if (std::optional<std::string> failure = file->Failure()) {
        throw CommandFileFailure(*failure);
      }
    }
  };
  for (FormAction& action : actions) {
    if (TypeFieldText* typed = std::get_if<TypeFieldText>(&action)) {
      // The pointer to member picks the step, angle or loop text, so one branch serves all three.
      form.Fields.*typed->Target = std::move(typed->Text);
    } else if (TypeContent* typed = std::get_if<TypeContent>(&action)) {
      // The old content goes now, so that an old text never sits beside the
      // walk of a system or the reads of a file.
      form.Algo = std::move(typed->Content);
    } else if (std::holds_alternative<FitDrawing>(action)) {
      if (progress != nullptr) progress->Start();
      const FormFit fit =
          FitFormCentred(form, FitArea{surface.Width, surface.Height, fitMargin}, progress);
      if (progress != nullptr) progress->Finish();
      // The progress line is erased before this can throw, so it does not stay on the terminal
      // beside the error.
      checkFile();
      if (fit.Refusal) {
        reports.push_back(ErrorReportText(*fit.Refusal));
      } else if (fit.Fit.Outcome == StepFitOutcome::Found) {
        // Only a found fit changes the form; another outcome without a refusal adds no report.
        ApplyFit(form, fit.Fit);
      }
    } else {
      const Button pressed = std::get<PressButton>(action).Pressed;
      if (progress != nullptr) progress->Start();
      std::optional<std::string> report = form.Press(pressed, progress);
      if (progress != nullptr) progress->Finish();
      // Checked before the report is kept: a failed read throws, and the reports gathered so far
      // go with it.
      if (pressed == Button::Run) checkFile();
      if (report) reports.push_back(std::move(*report));
    }
  }
  return reports;
}

}  // namespace cherepakha
