#include "CommandRun.h"

namespace cherepakha {

void RunCommands(Turtle& turtle, std::string_view commands, double step, double angle) {
  for (const char command : commands) {
    switch (command) {
      case 'F': turtle.GoAhead(step); break;
      case '+': turtle.TurnRight(angle); break;
      case '-': turtle.TurnRight(-angle); break;
      case '[': turtle.Save(); break;
      case ']': turtle.Restore(); break;
      default: break;
    }
  }
}

}  // namespace cherepakha
