#include "PieceRun.h"

namespace cherepakha {

void PlayPiece(Turtle& turtle, PiecePlayer& player, const CompiledPiece& piece,
               std::string_view commands, double step, double angle) {
  const double left = -angle;
  turtle.Stretch(commands.size(), step, angle, [&](auto& moves) {
    player.Play(moves, piece, commands, step, angle, left);
  });
}

}  // namespace cherepakha
