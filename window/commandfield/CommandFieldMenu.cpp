// The field's context menu, as the platform's line edit offers it, in Russian.
#include <functional>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QPointer>

#include "CommandField.h"

namespace cherepakha {

namespace {

// The action's caption with its usual shortcut beside it, as menus show it.
QString WithShortcut(const char* caption, QKeySequence::StandardKey key) {
  // The tab puts the shortcut in the menu's right-hand column, and is left out where the platform
  // binds no key. This is only text: the action gets no shortcut, so the key itself is still
  // handled by HandleShortcut.
  const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
  return QString::fromUtf8(caption) + (shortcut.isEmpty() ? QString() : u'\t' + shortcut);
}

}  // namespace

// Builds a new menu whose entries are enabled by the state of the field and clipboard at this
// moment; they are not updated while it is open. The field is the menu's parent, so the menu
// cannot outlive it.
QMenu* CommandField::NewContextMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("CommandFieldMenu"));
  const bool editable = !Model_.ReadOnly();
  const bool selected = Model_.HasSelection();
  const auto add = [&](const char* caption, QKeySequence::StandardKey key, bool enabled,
                       std::function<void()> act) {
    QAction* action = menu->addAction(WithShortcut(caption, key));
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, std::move(act));
  };
  // The clipboard may have no data object at all, hence the null check.
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  const bool pastable = clipboard != nullptr && clipboard->hasText();
  add("&Отменить", QKeySequence::Undo, editable && Model_.CanUndo(), [this] { Undo(); });
  add("&Повторить", QKeySequence::Redo, editable && Model_.CanRedo(), [this] { Redo(); });
  menu->addSeparator();
  add("&Вырезать", QKeySequence::Cut, editable && selected, [this] { Cut(); });
  add("&Копировать", QKeySequence::Copy, selected, [this] { Copy(); });
  add("Вст&авить", QKeySequence::Paste, editable && pastable, [this] { Paste(); });
  add("&Удалить", QKeySequence::Delete, editable && selected, [this] { DeleteSelection(); });
  menu->addSeparator();
  add("В&ыделить всё", QKeySequence::SelectAll, editable && Model_.Size() > 0,
      [this] { SelectAll(); });
  // The entry appears only while something is connected to SystemAsked, as otherwise choosing it
  // would do nothing.
  if (isSignalConnected(QMetaMethod::fromSignal(&CommandField::SystemAsked))) {
    menu->addSeparator();
    QAction* system =
        menu->addAction(QStringLiteral("L-система…\t") +
                        QKeySequence(Qt::CTRL | Qt::Key_L).toString(QKeySequence::NativeText));
    system->setEnabled(editable);
    connect(system, &QAction::triggered, this, &CommandField::SystemAsked);
  }
  return menu;
}

void CommandField::contextMenuEvent(QContextMenuEvent* event) {
  QPointer<QMenu> menu = NewContextMenu();
  // popup returns at once, so the menu must live on after this call. Deleting it on close keeps
  // used menus from piling up as children of the field.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

}  // namespace cherepakha
