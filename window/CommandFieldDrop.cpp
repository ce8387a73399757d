// Drops on the field: text is inserted where it is dropped; a file's content
// replaces the whole text.

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "CommandField.h"
#include "ErrorBox.h"
#include "FileBytes.h"
#include "FileError.h"

namespace cherepakha {

namespace {

bool Droppable(const QMimeData* mime) {
  return DroppedLocalFile(mime) || mime->hasText();
}

}  // namespace

void CommandField::dragEnterEvent(QDragEnterEvent* event) {
  if (!Model_.Text().Lent() && Droppable(event->mimeData())) event->acceptProposedAction();
}

void CommandField::dragMoveEvent(QDragMoveEvent* event) {
  if (Model_.Text().Lent() || !Droppable(event->mimeData())) {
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
  if (Model_.Text().Lent() || !Droppable(mime)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  const std::optional<QString> file = DroppedLocalFile(mime);
  if (!file) {
    SetCursor(ByteAtX(event->position().toPoint().x()));
    const QByteArray utf8 = mime->text().toUtf8();
    PasteBytes({utf8.constData(), static_cast<size_t>(utf8.size())});
    return;
  }
  // Read whole before anything changes, so a file that cannot be read leaves
  // the text as it was.
  FileBytes read = ReadFileBytes(*file);
  if (read.Reason) {
    ShowErrorBox(this, FileErrorText(FileTask::OpenCommands, *file, *read.Reason).toStdString());
    return;
  }
  SetText(std::move(read.Bytes));
}

}  // namespace cherepakha
