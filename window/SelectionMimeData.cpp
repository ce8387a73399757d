/*
 * Advertises a single format, text/plain, and builds its QString from the field model's selected
 * bytes on each request.
 */
#include "SelectionMimeData.h"

#include "CommandField.h"

namespace cherepakha {

namespace {

const QString kPlainText = QStringLiteral("text/plain");

}  // namespace

QStringList SelectionMimeData::formats() const {
  return {kPlainText};
}

bool SelectionMimeData::hasFormat(const QString& mimeType) const {
  return mimeType == kPlainText;
}

QVariant SelectionMimeData::retrieveData(const QString& mimeType, QMetaType) const {
  if (mimeType != kPlainText || Field_.isNull()) return {};
  const std::string bytes = Field_->Model().SelectedBytes();
  // Passing the size keeps zero bytes inside the selection; invalid UTF-8 becomes replacement
  // characters.
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace cherepakha
