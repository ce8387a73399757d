#pragma once

#include <optional>
#include <string>

#include <QMimeData>
#include <QPointer>

namespace cherepakha {

class CommandField;

// A field's X11 selection, handed out only when another program asks for it:
// selecting a hundred million characters converts none of them. It is the
// field's selection at the time it is asked for, as X11 selections are,
// until the field is about to lose that selection and keeps its bytes here
// (Keep): a selection outlives the deselecting click or the focus leaving,
// as it does in every other X11 program.
class SelectionMimeData : public QMimeData {
  Q_OBJECT

 public:
  explicit SelectionMimeData(const CommandField* field) : Field_(field) {}

  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override;

  // Whether this still reads `field`'s live selection.
  bool Follows(const CommandField* field) const { return !Kept_ && Field_ == field; }
  // Copies the field's selection now and no longer follows the field.
  void Keep();

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  QPointer<const CommandField> Field_;
  std::optional<std::string> Kept_;
};

}  // namespace cherepakha
