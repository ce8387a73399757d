/*
 * Flattens a request into a list of strings, with options and their values as separate elements.
 * Help and version requests return at once with their single option, ignoring the other fields,
 * while listing and rendering share one path. On that path each action is dispatched by its
 * variant type to a visitor overload that appends to the same vector, so actions keep their order
 * and precede the output paths, client size and margin.
 */
#include "RequestArguments.h"

#include <variant>

namespace cherepakha {
namespace {

// Appends one action's arguments.
struct ActionArguments {
  // Refers to the caller's vector, so a temporary visitor per action still adds to one list.
  std::vector<std::string>& Out;

  void operator()(const TypeText& typed) const {
    Out.insert(Out.end(), {std::string(FieldOption(typed.Target)), typed.Text});
  }
  void operator()(const TypeFile& file) const { Out.insert(Out.end(), {"--algo-file", file.Path}); }
  void operator()(const TypeSystemFile& file) const {
    Out.insert(Out.end(), {"--lsystem", file.Path});
    if (file.Entry) Out.insert(Out.end(), {"--entry", *file.Entry});
    if (file.Rounds) Out.insert(Out.end(), {"--iterations", std::to_string(*file.Rounds)});
  }
  void operator()(const TypeLSystem& typed) const {
    const LSystemExpansion& expansion = typed.Expansion;
    Out.insert(Out.end(), {"--axiom", expansion.System.Axiom});
    for (const LSystemRule& rule : expansion.System.Rules) {
      // The inner parentheses build a string first, since a char plus a bare "=" would be pointer
      // arithmetic; F with F+F gives "F=F+F".
      Out.insert(Out.end(), {"--rule", rule.Symbol + ("=" + rule.Replacement)});
    }
    Out.insert(Out.end(), {"--iterations", std::to_string(expansion.Rounds)});
  }
  void operator()(const PressButton& press) const { Out.emplace_back(ButtonWord(press.Pressed)); }
  void operator()(const FitDrawing&) const { Out.emplace_back("--fit"); }
};

}  // namespace

std::vector<std::string> RequestArguments(const RenderRequest& request) {
  switch (request.Mode) {
    case RenderMode::Help: return {"--help"};
    case RenderMode::Version: return {"--version"};
    case RenderMode::ListEntries:
    case RenderMode::Render: break;
  }
  std::vector<std::string> arguments;
  if (request.ListPath) arguments.insert(arguments.end(), {"--list-entries", *request.ListPath});
  for (const Action& action : request.Actions) std::visit(ActionArguments{arguments}, action);
  if (request.OutputPath) arguments.insert(arguments.end(), {"-o", *request.OutputPath});
  if (request.SvgOutputPath) arguments.insert(arguments.end(), {"-o", *request.SvgOutputPath});
  if (request.SaveAlgoPath)
    arguments.insert(arguments.end(), {"--save-algo", *request.SaveAlgoPath});
  if (request.SaveLSystemPath)
    arguments.insert(arguments.end(), {"--save-lsystem", *request.SaveLSystemPath});
  if (request.Client != kDefaultClient) {
    arguments.insert(arguments.end(), {"--client", std::to_string(request.Client.Width) + "x" +
                                                       std::to_string(request.Client.Height)});
  }
  // Presence is tested, not the value, so a margin of 0 is still written.
  if (request.Margin) {
    arguments.insert(arguments.end(), {"--margin", std::to_string(*request.Margin)});
  }
  return arguments;
}

}  // namespace cherepakha
