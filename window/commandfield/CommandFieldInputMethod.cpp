// Input methods: composed characters and dead keys. The input method sees a
// bounded stretch of text around the cursor, never the whole text.
#include <algorithm>

#include <QInputMethodEvent>
#include <QTextCharFormat>

#include "CommandField.h"
#include "FieldText.h"
#include "FieldUtf16.h"

namespace cherepakha {

namespace {

// How far around the cursor an input method sees the text.
constexpr qsizetype kSurroundingUnits = 256;

}  // namespace

void CommandField::inputMethodEvent(QInputMethodEvent* event) {
  if (Model_.ReadOnly()) {
    event->ignore();
    return;
  }
  // A replacement length alone is enough to edit, even with an empty commit string. An event with
  // neither, such as one that only updates the composition, leaves the model untouched.
  const bool replaces = event->replacementLength() > 0;
  if (!event->commitString().isEmpty() || replaces) {
    // Read before Select below overwrites them, since the callback needs the old values.
    const size_t cursor = Model_.Cursor();
    const size_t anchor = Model_.Anchor();
    if (replaces) {
      // The start counts from the cursor and may be negative, while the length counts from that
      // start: a start of -2 with a length of 2 selects the two units just before the cursor.
      const size_t start = StepUtf16(Model_, cursor, event->replacementStart());
      Model_.Select(start, StepUtf16(Model_, start, event->replacementLength()));
    }
    const QByteArray utf8 = event->commitString().toUtf8();
    // The replaced range was selected only to be typed over; a commit that
    // is refused leaves the selection the person made.
    RunLongEdit(
        [this, utf8] {
          // The view points into the lambda's own copy of the bytes, so it stays valid whenever
          // the edit runs.
          Model_.Type({utf8.constData(), static_cast<size_t>(utf8.size())});
        },
        [this, cursor, anchor](bool ran) {
          if (ran) return;
          // Anchor first, then cursor, so a selection made backwards keeps its direction.
          Model_.Select(anchor, cursor);
          Update();
        });
  }
  // Each event replaces the whole composition, and an empty string ends it. It is kept outside the
  // model, and its cursor sits at the end unless an attribute places it.
  Preedit_ = event->preeditString();
  PreeditCursor_ = static_cast<int>(Preedit_.size());
  for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor) PreeditCursor_ = attribute.start;
  }
  update();
}

QVariant CommandField::inputMethodQuery(Qt::InputMethodQuery query) const {
  const size_t cursor = Model_.Cursor();
  // In a long ASCII text with the cursor at 1000, the stretch runs from 744 to 1256, and the
  // cursor is reported as 256, its distance from the stretch's start.
  const size_t from = StepUtf16(Model_, cursor, -kSurroundingUnits);
  const size_t to = StepUtf16(Model_, cursor, kSurroundingUnits);
  // An anchor outside the stretch is reported at the nearer edge, so the position always falls
  // within the surrounding text handed out.
  const auto unitsFrom = [&](size_t pos) {
    return static_cast<qsizetype>(Utf16Length(Model_, from, std::clamp(pos, from, to)));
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
    case Qt::ImSurroundingText: return FieldText(Model_, from, to);
    case Qt::ImTextBeforeCursor: return FieldText(Model_, from, cursor);
    case Qt::ImTextAfterCursor:
      return FieldText(Model_, cursor, to);
    case Qt::ImCurrentSelection: {
      const size_t start = std::max(Model_.SelectionStart(), from);
      const size_t end = std::min(Model_.SelectionEnd(), to);
      return start < end ? FieldText(Model_, start, end) : QString();
    }
    case Qt::ImHints: return static_cast<int>(inputMethodHints());
    case Qt::ImReadOnly: return Model_.ReadOnly();
    default: return QWidget::inputMethodQuery(query);
  }
}

}  // namespace cherepakha
