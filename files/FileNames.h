#pragma once

// What a file's name tells both programs: whether it is a system file or a
// collection, and which kind of picture it asks for.

#include <string>
#include <string_view>

namespace cherepakha {

// The ending of a system file's name: "dragon.lsys".
inline constexpr std::string_view kSystemFileEnding = ".lsys";

// The pattern that file dialogs and folder listings match system files
// with: "*.lsys".
std::string SystemFilePattern();

// Whether `path` names a system file rather than a command file: its name
// ends in ".lsys" in any case ("a.LSYS" too), as "Рисунок.BMP" is a BMP.
bool IsSystemFileName(std::string_view path);

// The ending of a classic collection of L-systems: "fractals.l".
inline constexpr std::string_view kCollectionFileEnding = ".l";

// "*.l", as file dialogs match collections.
std::string CollectionFilePattern();

// Whether `path` names a collection: its name ends in ".l" in any case
// ("A.L" too).
bool IsCollectionFileName(std::string_view path);

// The kinds of picture a picture file is written as.
enum class PictureType { Png, Bmp };

// The ending of a picture's name in lower case: ".png", ".bmp".
std::string_view PictureEnding(PictureType type);

// The kind a name asks for, by its ending in any case: Bmp for "a.bmp" and
// "A.BMP", Png for "a.png" and for every other name.
PictureType PictureTypeOf(std::string_view path);

}  // namespace cherepakha
