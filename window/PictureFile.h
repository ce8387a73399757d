#pragma once

// Saving the surface as a picture file.

#include <optional>

#include <QString>

class QImage;

namespace cherepakha {

// The image format a picture is saved in, chosen by the name's suffix in any
// case: "BMP" for "a.bmp", "PNG" for "a.png" and for every other name.
const char* PictureFormat(const QString& path);

// Saves `picture` to `path` atomically (see SaveAtomically) in the format of
// PictureFormat, pixel for pixel; returns the reason on failure.
std::optional<QString> SavePicture(const QImage& picture, const QString& path);

}  // namespace cherepakha
