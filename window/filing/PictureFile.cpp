#include "PictureFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include "AtomicSave.h"
#include "FileNames.h"

namespace cherepakha {

const char* PictureFormat(const QString& path) {
  switch (PictureTypeOf(path.toStdString())) {
    case PictureType::Bmp: return "BMP";
    case PictureType::Png: break;
  }
  return "PNG";
}

std::optional<FileFailure> SavePicture(const QImage& picture, const QString& path) {
  // Encoded in memory first (a few kilobytes), so that every byte of the
  // file goes through the one writer's checked writes.
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, PictureFormat(path));
  if (!writer.write(picture)) return DetailFailure(writer.errorString().toStdString());
  return SaveAtomically(path, std::string_view(encoded.constData(), encoded.size()));
}

}  // namespace cherepakha
