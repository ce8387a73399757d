// Writes the command string of one benchmark drawing to standard output, with
// its step and angle on standard error, for timing the renderer end to end:
//
//   WriteDrawing Dragon > dragon.txt
#include <cstdio>
#include <string>

#include "Drawings.h"

int main(int argc, char** argv) {
  const cherepakha::DrawingRecipe* recipe = argc == 2 ? cherepakha::FindDrawing(argv[1]) : nullptr;
  if (recipe == nullptr) {
    std::fprintf(stderr, "usage: WriteDrawing Plant|Dragon|Koch|Drift\n");
    return 2;
  }
  const std::string commands = cherepakha::Expand(recipe->System, recipe->Iterations);
  std::fwrite(commands.data(), 1, commands.size(), stdout);
  std::fprintf(stderr, "%s: %zu commands, step %.17g, angle %.17g\n", recipe->Name, commands.size(),
               recipe->Step, recipe->Angle);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
