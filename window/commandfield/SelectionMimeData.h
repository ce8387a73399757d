#pragma once

// The command field's X11 selection, converted only when asked for.

#include <optional>
#include <string>

#include <QMimeData>
#include <QPointer>

#include "FieldModel.h"

namespace cherepakha {

// A field's X11 selection, handed out only when another program asks for it:
// selecting a hundred million characters converts none of them. It is the
// field's selection at the time it is asked for, as X11 selections are,
// until the field is about to lose that selection and keeps its bytes here
// (Keep): a selection outlives the deselecting click or the focus leaving,
// as it does in every other X11 program.
class SelectionMimeData : public QMimeData {
  Q_OBJECT

 public:
  // Reads `model`'s selection while `owner`, the widget that keeps the
  // model, lives.
  SelectionMimeData(const QObject* owner, const FieldModel* model)
      : Owner_(owner), Model_(model) {}

  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override;

  // Whether this still reads the live selection of `owner`'s model.
  bool Follows(const QObject* owner) const { return !Kept_ && Owner_ == owner; }
  // Copies the field's selection now and no longer follows the field; keeps
  // nothing when the copy does not fit in memory.
  void Keep();

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  QPointer<const QObject> Owner_;
  const FieldModel* Model_;
  std::optional<std::string> Kept_;
};

}  // namespace cherepakha
