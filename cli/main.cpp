/*
 * Passes RenderMain views into argv past the program name, returning its status.
 */
#include <string_view>
#include <vector>

#include "RenderMain.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return cherepakha::RenderMain(args);
}
