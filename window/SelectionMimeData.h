#pragma once

#include <QMimeData>
#include <QPointer>

namespace cherepakha {

class CommandField;

// A field's X11 selection, handed out only when another program asks for it:
// selecting a hundred million characters converts none of them. It is the
// field's selection at the time it is asked for, as X11 selections are.
class SelectionMimeData : public QMimeData {
  Q_OBJECT

 public:
  explicit SelectionMimeData(const CommandField* field) : Field_(field) {}

  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override;

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  QPointer<const CommandField> Field_;
};

}  // namespace cherepakha
