// Writes the command string of one benchmark drawing to standard output, with
// its step and angle on standard error, for timing the renderer end to end:
//
//   WriteDrawing Dragon > dragon.txt
//   WriteDrawing --arguments Dragon     the renderer's arguments that type
//                                       the same drawing as an L-system,
//                                       one per line
#include <cstdio>
#include <string>
#include <string_view>

#include "Drawings.h"

int main(int argc, char** argv) {
  const bool arguments = argc == 3 && std::string_view(argv[1]) == "--arguments";
  const cherepakha::DrawingRecipe* recipe =
      argc == 2 || arguments ? cherepakha::FindDrawing(argv[argc - 1]) : nullptr;
  if (recipe == nullptr) {
    std::fprintf(stderr, "usage: WriteDrawing [--arguments] Plant|Dragon|Koch|Drift\n");
    return 2;
  }
  if (arguments) {
    std::printf("--axiom\n%s\n", recipe->System.Axiom.c_str());
    for (const cherepakha::LSystemRule& rule : recipe->System.Rules) {
      std::printf("--rule\n%c=%s\n", rule.Symbol, rule.Replacement.c_str());
    }
    std::printf("--iterations\n%u\n", recipe->Rounds);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  const std::string commands = cherepakha::Expand(recipe->System, recipe->Rounds);
  std::fwrite(commands.data(), 1, commands.size(), stdout);
  std::fprintf(stderr, "%s: %zu commands, step %.17g, angle %.17g\n", recipe->Name, commands.size(),
               recipe->Step, recipe->Angle);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
