// Drops on the field: text is inserted where it is dropped (on a system, once
// the drop has returned); a file is handed on (FileDropped) to the window's
// one reader of command files, which opens it once the drop has returned, as
// it opens a file dropped on the window.

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "CommandField.h"
#include "FileBytes.h"

namespace cherepakha {

namespace {

bool Droppable(const QMimeData* mime) {
  return DroppedLocalFile(mime) || mime->hasText();
}

}  // namespace

void CommandField::dragEnterEvent(QDragEnterEvent* event) {
  if (!Model_.ReadOnly() && Droppable(event->mimeData())) event->acceptProposedAction();
}

void CommandField::dragMoveEvent(QDragMoveEvent* event) {
  if (Model_.ReadOnly() || !Droppable(event->mimeData())) {
    event->ignore();
    return;
  }
  // The cursor follows the drag to show where text would go.
  if (!DroppedLocalFile(event->mimeData())) {
    SetCursor(ByteAtX(event->position().toPoint().x()));
  }
  event->acceptProposedAction();
}

void CommandField::dropEvent(QDropEvent* event) {
  const QMimeData* mime = event->mimeData();
  if (Model_.ReadOnly() || !Droppable(mime)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  if (const std::optional<QString> file = DroppedLocalFile(mime)) {
    emit FileDropped(*file);
    return;
  }
  SetCursor(ByteAtX(event->position().toPoint().x()));
  const QByteArray utf8 = mime->text().toUtf8();
  const auto paste = [this, utf8] {
    PasteBytes({utf8.constData(), static_cast<size_t>(utf8.size())});
  };
  // Text dropped on a system first turns it into text, which may take a
  // while with its progress dialog, or be refused with an error box: both
  // come once the drop has returned, so the drag's source is not held up.
  if (Model_.System() != nullptr) {
    QMetaObject::invokeMethod(this, paste, Qt::QueuedConnection);
  } else {
    paste();
  }
}

}  // namespace cherepakha
