// Input methods: composed characters and dead keys. The input method sees a
// bounded stretch of text around the cursor, never the whole text.
#include <algorithm>

#include <QInputMethodEvent>
#include <QTextCharFormat>

#include "CommandField.h"
#include "VisibleRun.h"

namespace cherepakha {

namespace {

// How far around the cursor an input method sees the text.
constexpr qsizetype kSurroundingUnits = 256;

// A four-byte UTF-8 character is two UTF-16 units; every other one is one.
qsizetype UnitsOf(size_t bytes) {
  return bytes == 4 ? 2 : 1;
}

}  // namespace

size_t CommandField::StepUnits(size_t pos, qsizetype units) const {
  for (; units > 0 && pos < Model_.Size(); units -= UnitsOf(Model_.NextChar(pos) - pos)) {
    pos = Model_.NextChar(pos);
  }
  for (; units < 0 && pos > 0; units += UnitsOf(pos - Model_.PreviousChar(pos))) {
    pos = Model_.PreviousChar(pos);
  }
  return pos;
}

void CommandField::inputMethodEvent(QInputMethodEvent* event) {
  // While the text is lent the model refuses edits, so the event is turned down whole and the
  // preedit stays as it was.
  if (Model_.Text().Lent()) {
    event->ignore();
    return;
  }
  const bool replaces = event->replacementLength() > 0;
  // An empty commit with a replacement length still counts: Type then puts nothing in place of the
  // selected stretch, which deletes it.
  if (!event->commitString().isEmpty() || replaces) {
    // The replacement start is relative to the cursor and may be negative. Selecting the stretch
    // lets Type remove and insert in a single undo step.
    if (replaces) {
      const size_t start = StepUnits(Model_.Cursor(), event->replacementStart());
      Model_.Select(start, StepUnits(start, event->replacementLength()));
    }
    const QByteArray utf8 = event->commitString().toUtf8();
    RunEdit([&] { Model_.Type({utf8.constData(), static_cast<size_t>(utf8.size())}); });
  }
  // The preedit lives beside the model, so unfinished composition reaches neither the text nor the
  // undo history. An empty string ends the composition.
  Preedit_ = event->preeditString();
  // The composition's cursor stands at its end unless the event carries a Cursor attribute.
  PreeditCursor_ = static_cast<int>(Preedit_.size());
  for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor) PreeditCursor_ = attribute.start;
  }
  update();
}

QVariant CommandField::inputMethodQuery(Qt::InputMethodQuery query) const {
  const size_t cursor = Model_.Cursor();
  // Positions reported below count from here, not from the start of the text; the surrounding text
  // must begin at the same place or the two would disagree.
  const size_t from = StepUnits(cursor, -kSurroundingUnits);
  const auto surrounding = [&] {
    return VisibleRun(Model_, from, StepUnits(cursor, kSurroundingUnits), font()).Text();
  };
  const auto unitsFrom = [&](size_t pos) {
    // An anchor outside the stretch is reported at its nearer edge, so the position still falls
    // within the surrounding text.
    pos = std::clamp(pos, from, StepUnits(cursor, kSurroundingUnits));
    return VisibleRun(Model_, from, pos, font()).Text().size();
  };
  switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: {
      const QRect line = TextRect();
      return QRect(XOfByte(cursor), line.y(), 1, line.height());
    }
    case Qt::ImAnchorRectangle: {
      const QRect line = TextRect();
      return QRect(XOfByte(Model_.Anchor()), line.y(), 1, line.height());
    }
    case Qt::ImFont: return font();
    case Qt::ImCursorPosition:
    case Qt::ImAbsolutePosition: return unitsFrom(cursor);
    case Qt::ImAnchorPosition: return unitsFrom(Model_.Anchor());
    case Qt::ImSurroundingText: return surrounding();
    case Qt::ImTextBeforeCursor: return VisibleRun(Model_, from, cursor, font()).Text();
    case Qt::ImTextAfterCursor:
      return VisibleRun(Model_, cursor, StepUnits(cursor, kSurroundingUnits), font()).Text();
    case Qt::ImCurrentSelection: {
      // The selection is cut to the stretch, so selecting a huge text hands over only the part
      // near the cursor.
      const size_t start = std::max(Model_.SelectionStart(), from);
      const size_t end = std::min(Model_.SelectionEnd(), StepUnits(cursor, kSurroundingUnits));
      return start < end ? VisibleRun(Model_, start, end, font()).Text() : QString();
    }
    case Qt::ImHints: return static_cast<int>(inputMethodHints());
    // The same condition under which inputMethodEvent ignores its events.
    case Qt::ImReadOnly: return Model_.Text().Lent();
    default: return QWidget::inputMethodQuery(query);
  }
}

}  // namespace cherepakha
