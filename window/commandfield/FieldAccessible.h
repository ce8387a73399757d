#pragma once

// The command field as screen readers see it.

#include <QAccessibleWidget>

namespace cherepakha {

class CommandField;

// What a screen reader sees of a command field: an editable text whose name
// is the caption of the button beside it. It depends on the field, never
// the field on it: the field only says that it changed (Changed). Offsets are characters counted in
// UTF-16 units, as Qt's accessibility counts them; ranges are handed out as
// asked, never the whole text at once. An ASCII text (command strings are)
// maps offsets to bytes directly; other texts are counted through once per
// request, except a shown L-system's expansion, whose offsets are then its
// bytes (counting would walk billions of them), and offsets stop at
// INT_MAX, as Qt's do.
class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
 public:
  explicit FieldAccessible(CommandField* field);

  // Registers the interface with Qt's accessibility, once; the window does
  // so before it makes its fields.
  static void Install();

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString text(QAccessible::Text what) const override;
  QAccessible::State state() const override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleEditableTextInterface
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  CommandField* Field() const;
  // Tells screen readers, when one listens, that the field's text or cursor
  // changed.
  static void Notify(CommandField* field);
  // The byte where the UTF-16 offset `units` falls, and back.
  size_t ByteOf(int units) const;
  int UnitsOf(size_t byte) const;
};

}  // namespace cherepakha
