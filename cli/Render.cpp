#include "Render.h"

#include <utility>

#include "CommandFile.h"
#include "OutOfMemory.h"
#include "SystemFile.h"

namespace cherepakha {
namespace {

std::string& FieldText(FieldTexts& fields, Field field) {
  switch (field) {
    case Field::Ahead: return fields.Ahead;
    case Field::Right: return fields.Right;
    case Field::Loop: return fields.Loop;
    case Field::Algo: return fields.Algo;
  }
  return fields.Algo;
}

}  // namespace

LoadedActions LoadActions(std::vector<Action> actions) {
  LoadedActions loaded;
  loaded.Actions.reserve(actions.size());
  for (Action& action : actions) {
    if (TypeText* typed = std::get_if<TypeText>(&action)) {
      loaded.Actions.push_back(std::move(*typed));
    } else if (TypeLSystem* system = std::get_if<TypeLSystem>(&action)) {
      loaded.Actions.push_back(std::move(*system));
    } else if (PressButton* press = std::get_if<PressButton>(&action)) {
      loaded.Actions.emplace_back(std::in_place_type<PressButton>, PressButton{press->Pressed});
    } else if (TypeSystemFile* systemFile = std::get_if<TypeSystemFile>(&action)) {
      SystemFileArgument read = ReadSystemFileArgument(systemFile->Path);
      if (read.Error) return {{}, std::move(read.Error)};
      // The fields are independent, so typing the system before the step and
      // angle does what the file's own order would.
      loaded.Actions.push_back(TypeLSystem{std::move(read.File->Expansion)});
      if (read.File->Ahead) loaded.Actions.push_back(TypeText{Field::Ahead, std::move(*read.File->Ahead)});
      if (read.File->Right) loaded.Actions.push_back(TypeText{Field::Right, std::move(*read.File->Right)});
    } else {
      OpenedCommandFile file = OpenCommandFile(std::get<TypeFile>(action).Path);
      if (file.Source) {
        loaded.Actions.emplace_back(std::in_place_type<TypeSource>,
                                    TypeSource{std::move(file.Source)});
        continue;
      }
      if (file.Read.Error) return {{}, std::move(file.Read.Error)};
      loaded.Actions.push_back(TypeText{Field::Algo, std::move(file.Read.Text)});
    }
  }
  return loaded;
}

bool EndsWithLSystem(const std::vector<FormAction>& actions) {
  bool system = false;
  for (const FormAction& action : actions) {
    if (std::holds_alternative<TypeLSystem>(action)) system = true;
    if (const auto* typed = std::get_if<TypeText>(&action); typed && typed->Target == Field::Algo) {
      system = false;
    }
    if (std::holds_alternative<TypeSource>(action)) system = false;
  }
  return system;
}

std::vector<std::string> RunActions(Form& form, std::vector<FormAction> actions,
                                    ProgressLine* progress) {
  std::vector<std::string> reports;
  for (FormAction& action : actions) {
    if (TypeText* typed = std::get_if<TypeText>(&action)) {
      if (typed->Target == Field::Algo) {
        form.AlgoExpansion.reset();
        form.AlgoSource.reset();
      }
      FieldText(form.Fields, typed->Target) = std::move(typed->Text);
    } else if (TypeLSystem* system = std::get_if<TypeLSystem>(&action)) {
      // The field's old text goes now rather than sitting beside the walk.
      std::string().swap(form.Fields.Algo);
      form.AlgoSource.reset();
      form.AlgoExpansion = std::move(system->Expansion);
    } else if (TypeSource* source = std::get_if<TypeSource>(&action)) {
      std::string().swap(form.Fields.Algo);
      form.AlgoExpansion.reset();
      form.AlgoSource = std::move(source->Source);
    } else {
      const Button pressed = std::get<PressButton>(action).Pressed;
      if (progress != nullptr) progress->Start();
      std::optional<std::string> report = form.Press(pressed, progress);
      if (progress != nullptr) progress->Finish();
      if (pressed == Button::Run && form.AlgoSource) {
        if (std::optional<std::string> failure = form.AlgoSource->Failure()) {
          throw CommandFileFailure(*failure);
        }
      }
      if (report) reports.push_back(std::move(*report));
    }
  }
  return reports;
}

}  // namespace cherepakha
