#pragma once

// Saving the surface as a picture file.

#include <optional>

#include <QString>

#include "FileMessages.h"

class QImage;

namespace cherepakha {

// The image format a picture is saved in, as Qt names it, by the name's
// ending (PictureTypeOf): "BMP" for "a.bmp" in any case, "PNG" for "a.png"
// and for every other name.
const char* PictureFormat(const QString& path);

// Saves `picture` to `path` in the format of PictureFormat, pixel for pixel:
// encoded by Qt into bytes in memory, then written atomically through the
// files module's writer (SaveAtomically). Returns why on failure.
std::optional<FileFailure> SavePicture(const QImage& picture, const QString& path);

}  // namespace cherepakha
