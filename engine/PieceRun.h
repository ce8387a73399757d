#pragma once

// A compiled piece played on the turtle as one stretch of its commands.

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

}  // namespace cherepakha
