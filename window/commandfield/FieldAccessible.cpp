/*
 * Translates between Qt's accessibility calls, which speak in int offsets, and the field's model,
 * which speaks in bytes. Incoming offsets pass through ByteOf and outgoing positions through
 * UnitsOf, so both must follow the same counting rule, chosen by CountsBytes. Nothing is cached
 * here: each request reads the field afresh. Edits and selections are made through the field's own
 * methods, by first setting the cursor and then extending from it, and the field's Changed signal
 * leads back to Notify.
 */
#include "FieldAccessible.h"

#include <algorithm>
#include <climits>

#include <QAccessible>

#include "CommandField.h"
#include "FieldText.h"
#include "FieldUtf16.h"

namespace cherepakha {

namespace {

// The most text the accessible value hands out; a longer text gives what is
// shown instead.
constexpr size_t kMaxValueBytes = 65536;

// Returning null for an object that is not a command field lets Qt go on to its other factories.
QAccessibleInterface* NewFieldAccessible(const QString&, QObject* object) {
  auto* field = qobject_cast<CommandField*>(object);
  return field != nullptr ? new FieldAccessible(field) : nullptr;
}

// Whether offsets count bytes rather than UTF-16 units: on a system's
// expansion that is not all ASCII, counting units from the start would walk
// it whole, billions of bytes.
bool CountsBytes(const FieldModel& model) {
  // With no non-ASCII bytes, units and bytes are equal, so the ordinary conversion gives the same
  // numbers.
  return model.System() != nullptr && model.NonAsciiBytes() != 0;
}

}  // namespace

FieldAccessible::FieldAccessible(CommandField* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {
  // Qt keeps one interface per field for the field's life, so this is
  // connected once; until a reader has asked for the interface, no one
  // listens for the changes.
  QObject::connect(field, &CommandField::Changed, field, [field] { Notify(field); });
}

void FieldAccessible::Install() {
  // The static's initializer runs on the first call only, so repeated calls do not register the
  // factory again.
  static const bool installed = (QAccessible::installFactory(&NewFieldAccessible), true);
  (void)installed;
}

void FieldAccessible::Notify(CommandField* field) {
  if (!QAccessible::isActive()) return;
  // The text's change is announced without its content, which a reader asks
  // for in ranges; the cursor is announced where it now is.
  QAccessibleEvent changed(field, QAccessible::TextUpdated);
  QAccessible::updateAccessibility(&changed);
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(field);
  if (access == nullptr || access->textInterface() == nullptr) return;
  QAccessibleTextCursorEvent cursor(field, access->textInterface()->cursorPosition());
  QAccessible::updateAccessibility(&cursor);
}

// The cast holds because the constructor accepts nothing but a CommandField.
CommandField* FieldAccessible::Field() const {
  return static_cast<CommandField*>(widget());
}

// Negative offsets count as 0. When offsets are bytes, one may land inside a character and is
// moved back to its start: for a two-byte character at bytes 4 and 5, offset 5 gives 4.
size_t FieldAccessible::ByteOf(int units) const {
  const FieldModel& model = Field()->Model();
  if (CountsBytes(model)) {
    return model.CharStart(std::min(static_cast<size_t>(std::max(units, 0)), model.Size()));
  }
  return StepUtf16(model, 0, std::max(units, 0));
}

// For "яa", byte 2 is unit 1, or offset 2 when bytes are counted. Positions beyond INT_MAX all
// report INT_MAX, so they cannot be told apart.
int FieldAccessible::UnitsOf(size_t byte) const {
  const FieldModel& model = Field()->Model();
  const size_t units = CountsBytes(model) ? byte : Utf16Length(model, 0, byte);
  return static_cast<int>(std::min<size_t>(units, INT_MAX));
}

// The casts matter: each base has its own address within the object, and the caller turns the void
// pointer straight back into the interface it asked for.
void* FieldAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface) {
    return static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(type);
}

QString FieldAccessible::text(QAccessible::Text what) const {
  if (what != QAccessible::Value) return QAccessibleWidget::text(what);
  const FieldModel& model = Field()->Model();
  // A text of exactly 65536 bytes is still given from its start; a longer one gives at most that
  // many bytes from the first visible one.
  const size_t from = model.Size() <= kMaxValueBytes ? 0 : Field()->FirstVisible();
  // Cut at a character's start.
  const size_t to = model.CharStart(std::min(model.Size(), from + kMaxValueBytes));
  // The max keeps the range from running backwards if the cut lands before its start, as FieldText
  // subtracts unsigned positions.
  return FieldText(model, from, std::max(from, to));
}

QAccessible::State FieldAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = !Field()->Model().ReadOnly();
  state.readOnly = Field()->Model().ReadOnly();
  state.selectableText = true;
  return state;
}

// There is at most one selection, index 0. Its offsets run from start to end, whichever end the
// cursor is on.
void FieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  const FieldModel& model = Field()->Model();
  if (selectionIndex != 0 || !model.HasSelection()) {
    *startOffset = *endOffset = 0;
    return;
  }
  *startOffset = UnitsOf(model.SelectionStart());
  *endOffset = UnitsOf(model.SelectionEnd());
}

int FieldAccessible::selectionCount() const {
  return Field()->Model().HasSelection() ? 1 : 0;
}

void FieldAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void FieldAccessible::removeSelection(int selectionIndex) {
  // Setting the cursor where it already is, without extending, drops the selection and moves
  // nothing.
  if (selectionIndex == 0) Field()->SetCursor(Field()->Model().Cursor());
}

void FieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  // The first call places the anchor and the second extends from it, so the cursor ends at
  // endOffset, even when that lies before startOffset.
  Field()->SetCursor(ByteOf(startOffset));
  Field()->SetCursor(ByteOf(endOffset), Selecting::Yes);
}

int FieldAccessible::cursorPosition() const {
  return UnitsOf(Field()->Model().Cursor());
}

void FieldAccessible::setCursorPosition(int position) {
  Field()->SetCursor(ByteOf(position));
}

QString FieldAccessible::text(int startOffset, int endOffset) const {
  const size_t from = ByteOf(startOffset);
  // A reversed range gives an empty string instead of wrapping around in the subtraction.
  const size_t to = std::max(from, ByteOf(endOffset));
  return FieldText(Field()->Model(), from, to);
}

int FieldAccessible::characterCount() const {
  return UnitsOf(Field()->Model().Size());
}

QRect FieldAccessible::characterRect(int offset) const {
  const size_t pos = ByteOf(offset);
  const CommandField* field = Field();
  const QRect line = field->TextRect();
  const int left = field->XOfByte(pos);
  const int right = field->XOfByte(field->Model().NextChar(pos));
  // Accessibility wants screen coordinates. The width is at least one pixel, so a position with no
  // character after it still has a visible rectangle.
  return QRect(field->mapToGlobal(QPoint(left, line.y())),
               QSize(std::max(right - left, 1), line.height()));
}

int FieldAccessible::offsetAtPoint(const QPoint& point) const {
  // Only the horizontal position counts, as the field is a single line.
  return UnitsOf(Field()->ByteAtX(Field()->mapFromGlobal(point).x()));
}

void FieldAccessible::scrollToSubstring(int startIndex, int) {
  // Brings the start into view by moving the cursor there, which also drops a selection; the end
  // index is not used.
  Field()->SetCursor(ByteOf(startIndex));
}

QString FieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  // No formatting is reported: the run is empty and starts and ends at the offset asked about.
  return {};
}

void FieldAccessible::deleteText(int startOffset, int endOffset) {
  replaceText(startOffset, endOffset, {});
}

void FieldAccessible::insertText(int offset, const QString& text) {
  // Equal offsets select nothing, so the text goes in without replacing any.
  replaceText(offset, offset, text);
}

void FieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  CommandField* field = Field();
  // Selects the range first, because both the deletion and the paste below act on the selection.
  field->SetCursor(ByteOf(startOffset));
  field->SetCursor(ByteOf(endOffset), Selecting::Yes);
  const QByteArray utf8 = text.toUtf8();
  if (utf8.isEmpty()) {
    field->DeleteSelection();
  } else {
    field->PasteBytes({utf8.constData(), static_cast<size_t>(utf8.size())});
  }
}

}  // namespace cherepakha
