#include "SelectionMimeData.h"

#include <new>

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

void SelectionMimeData::Keep() {
  // A stretch of a system too long to copy is never offered; should one be
  // selected since, nothing is kept.
  const bool keeps = !Owner_.isNull() && Model_->SelectionCopyable();
  try {
    Kept_ = keeps ? Model_->SelectedBytes() : std::string();
  } catch (const std::bad_alloc&) {
    // No room for the copy: the selection is given up, not the edit or the
    // click that is about to change it.
    Kept_ = std::string();
  }
  Owner_ = nullptr;
}

QVariant SelectionMimeData::retrieveData(const QString& mimeType, QMetaType) const {
  if (mimeType != kPlainText) return {};
  if (Kept_) return QString::fromUtf8(Kept_->data(), static_cast<qsizetype>(Kept_->size()));
  if (Owner_.isNull() || !Model_->SelectionCopyable()) return {};
  const std::string bytes = Model_->SelectedBytes();
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace cherepakha
