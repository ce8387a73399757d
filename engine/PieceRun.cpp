/*
 * Both entry points share one path: the whole piece is played as a single part spanning all its
 * bytes.
 */
#include "PieceRun.h"

namespace cherepakha {

void PlayPiece(Turtle& turtle, PiecePlayer& player, const CompiledPiece& piece,
               std::string_view commands, double step, double angle) {
  PlayPiecePart(turtle, player, piece, commands, 0, commands.size(), step, angle);
}

void PlayPiecePart(Turtle& turtle, PiecePlayer& player, const CompiledPiece& piece,
                   std::string_view commands, std::size_t from, std::size_t to, double step,
                   double angle) {
  const double left = -angle;
  // The lambda is generic because the type of `moves` carries its checks, and PlayPart plays
  // compiled events only for NoneExactTurns.
  turtle.Stretch(to - from, step, angle, [&](auto& moves) {
    player.PlayPart(moves, piece, commands, step, angle, left, from, to);
  });
}

}  // namespace cherepakha
