#include "PictureFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include "AtomicSave.h"

namespace cherepakha {

const char* PictureFormat(const QString& path) {
  return QFileInfo(path).suffix().compare(QStringLiteral("bmp"), Qt::CaseInsensitive) == 0 ? "BMP"
                                                                                           : "PNG";
}

std::optional<QString> SavePicture(const QImage& picture, const QString& path) {
  // Encoded in memory first (a few kilobytes), so that every byte of the
  // file goes through SaveAtomically's checked writes.
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, PictureFormat(path));
  if (!writer.write(picture)) return writer.errorString();
  return SaveAtomically(path, std::string_view(encoded.constData(), encoded.size()));
}

}  // namespace cherepakha
