#pragma once

// A compiled piece played on the turtle as one stretch of its commands.

#include <cstddef>
#include <string_view>

#include "CompiledPiece.h"
#include "PiecePlay.h"
#include "Turtle.h"

namespace cherepakha {

// Plays `piece`, compiled from `commands`, on the turtle exactly as
// RunCommands(turtle, commands, step, angle) runs those bytes: the turtle,
// the saved states, the surface, the status line and an error (FloatError,
// StackFullError, which propagate) where it comes. The stretch's moves skip
// their tests where nothing can fail, and the piece is played compiled where
// its turns are exact too; elsewhere its bytes run one by one.
void PlayPiece(Turtle& turtle, PiecePlayer& player, const CompiledPiece& piece,
               std::string_view commands, double step, double angle);

// PlayPiece for the bytes `from` to `to` of the piece alone, as
// RunCommands(turtle, commands.substr(from, to - from), step, angle) runs
// them after the bytes before: a part after the first must follow the part
// before it, played through `player` with nothing played between, so that a
// run can look up from a piece at any byte.
void PlayPiecePart(Turtle& turtle, PiecePlayer& player, const CompiledPiece& piece,
                   std::string_view commands, std::size_t from, std::size_t to, double step,
                   double angle);

}  // namespace cherepakha
