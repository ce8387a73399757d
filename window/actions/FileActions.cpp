#include "FileActions.h"

#include <memory>
#include <new>
#include <string>
#include <utility>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "AtomicSave.h"
#include "CommandField.h"
#include "ErrorBox.h"
#include "FileBytes.h"
#include "FileNames.h"
#include "FileSave.h"
#include "LSystemRun.h"
#include "LongWork.h"
#include "PictureFile.h"
#include "PressReplay.h"
#include "ReplayedSvg.h"
#include "SurfaceView.h"
#include "SvgFile.h"
#include "SystemExamples.h"

namespace cherepakha {
namespace {

// An action of the window with its shortcut, shown on the surface's context
// menu as well.
QAction* NewAction(const QString& text, const QKeySequence& shortcut, QWidget& window,
                   SurfaceView& surface) {
  auto* action = new QAction(text, &window);
  action->setShortcut(shortcut);
  // The shortcut works wherever the focus is in the window; the surface shows
  // the action on its context menu.
  action->setShortcutContext(Qt::WindowShortcut);
  window.addAction(action);
  surface.addAction(action);
  return action;
}

QString Text(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// "*.png" for Png.
QString PicturePattern(PictureType type) {
  return QStringLiteral("*") + Text(PictureEnding(type));
}

const QStringList kPictureFilters = {
    QStringLiteral("Рисунок PNG (%1)").arg(PicturePattern(PictureType::Png)),
    QStringLiteral("Рисунок BMP (%1)").arg(PicturePattern(PictureType::Bmp)),
    QStringLiteral("Рисунок SVG (*%1)").arg(Text(kSvgFileEnding))};
// The clipboard's name for an SVG picture.
const QString kSvgMimeType = QStringLiteral("image/svg+xml");
// Opening shows every kind of file at first; a save proposes a text file.
const QString kSystemsFilter = QStringLiteral("Системы (%1)").arg(Text(SystemFilePattern()));
const QString kCollectionsFilter =
    QStringLiteral("Коллекции L-систем (%1)").arg(Text(CollectionFilePattern()));
const QStringList kOpenCommandFilters = {
    QStringLiteral("Команды и системы (*.txt %1 %2)")
        .arg(Text(SystemFilePattern()), Text(CollectionFilePattern())),
    QStringLiteral("Текстовые файлы (*.txt)"), kSystemsFilter, kCollectionsFilter,
    QStringLiteral("Все файлы (*)")};
const QStringList kSaveCommandFilters = {QStringLiteral("Текстовые файлы (*.txt)"), kSystemsFilter,
                                         QStringLiteral("Все файлы (*)")};

// The folder the file dialogs propose before the person has chosen one.
QString FirstFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
  return QDir::homePath();
}

// The suffix that a filter such as "Рисунок PNG (*.png)" gives a name typed
// without one; none for "(*)".
QString FilterSuffix(const QString& filter) {
  const qsizetype dot = filter.lastIndexOf(QStringLiteral("*."));
  if (dot < 0) return {};
  QString suffix = filter.mid(dot + 2);
  suffix.chop(1);  // the closing parenthesis
  return suffix;
}

}  // namespace

QString ChooseWithFileDialog(QWidget* parent, const FileQuestion& question) {
  QFileDialog dialog(parent, question.Caption);
  dialog.setNameFilters(question.Filters);
  if (question.Task == FileTask::OpenCommands) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(question.Proposed);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(question.Proposed);
    dialog.setDefaultSuffix(FilterSuffix(question.Filters.value(0)));
    // A name typed without a suffix takes the type chosen last; a name with
    // the suffix of the type before is changed by the dialog itself.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterSuffix(filter)); });
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

FileActions::FileActions(QWidget& window, SurfaceView& surface, CommandFields fields,
                         LongWork& work)
    : QObject(&window),
      Choose([&window](const FileQuestion& question) {
        return ChooseWithFileDialog(&window, question);
      }),
      SavePictureAction(NewAction(QStringLiteral("Сохранить рисунок…"),
                                  QKeySequence(Qt::CTRL | Qt::Key_S), window, surface)),
      CopyPictureAction(NewAction(QStringLiteral("Копировать рисунок"),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), window, surface)),
      OpenCommandsAction(NewAction(QStringLiteral("Открыть команды…"),
                                   QKeySequence(Qt::CTRL | Qt::Key_O), window, surface)),
      SaveCommandsAction(NewAction(QStringLiteral("Сохранить команды…"),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), window,
                                   surface)),
      Window_(window),
      Surface_(surface),
      Fields_(fields),
      Work_(work),
      LastFolder_(FirstFolder()) {
  // The pictures first, then the commands, as the menu shows them.
  auto* separator = new QAction(&window);
  separator->setSeparator(true);
  surface.insertAction(OpenCommandsAction, separator);
  surface.setContextMenuPolicy(Qt::ActionsContextMenu);

  connect(SavePictureAction, &QAction::triggered, this, [this] {
    const QString path =
        Ask(FileTask::SavePicture, QStringLiteral("Сохранить рисунок"),
            QStringLiteral("рисунок") + Text(PictureEnding(PictureType::Png)), kPictureFilters);
    if (!path.isEmpty()) SavePictureTo(path);
  });
  connect(CopyPictureAction, &QAction::triggered, this, &FileActions::CopyPicture);
  connect(OpenCommandsAction, &QAction::triggered, this, [this] {
    const QString path =
        Ask(FileTask::OpenCommands, QStringLiteral("Открыть команды"), {}, kOpenCommandFilters);
    if (!path.isEmpty()) OpenCommandsFrom(path);
  });
  connect(SaveCommandsAction, &QAction::triggered, this, [this] {
    const QString path = Ask(FileTask::SaveCommands, QStringLiteral("Сохранить команды"),
                             QStringLiteral("команды.txt"), kSaveCommandFilters);
    if (!path.isEmpty()) SaveCommandsTo(path);
  });

  // Drops reach the window from every control that takes none itself: the
  // surface, the buttons, the status bars. The fields take text as fields do.
  window.setAcceptDrops(true);
  window.installEventFilter(this);
}

void FileActions::SetEnabled(bool enabled) {
  Enabled_ = enabled;
  for (QAction* action :
       {SavePictureAction, CopyPictureAction, OpenCommandsAction, SaveCommandsAction}) {
    action->setEnabled(enabled);
  }
}

QString FileActions::Ask(FileTask task, const QString& caption, const QString& proposedName,
                         const QStringList& filters) {
  const QString proposed =
      proposedName.isEmpty() ? LastFolder_ : QDir(LastFolder_).filePath(proposedName);
  const QString path = Choose(FileQuestion{task, caption, proposed, filters});
  if (!path.isEmpty()) SetLastFolder(QFileInfo(path).absolutePath());
  return path;
}

void FileActions::SetLastFolder(const QString& folder) {
  if (!IsExamplesFolder(folder)) LastFolder_ = folder;
}

bool FileActions::SavePictureTo(const QString& path) {
  if (IsSvgFileName(path.toStdString())) return SaveVectorsTo(path);
  // The surface is read here, on the window's thread, while no click works.
  if (const std::optional<FileFailure> failure = SavePicture(Surface_.RgbCopy(), path)) {
    ShowFailure(FileTask::SavePicture, path, *failure);
    return false;
  }
  return true;
}

bool FileActions::SaveVectorsTo(const QString& path) {
  const PressRecord* record = Presses ? Presses() : nullptr;
  if (record == nullptr) {
    ShowFailure(FileTask::SavePicture, path, DetailFailure("окно не помнит, что было нарисовано"));
    return false;
  }
  // The work reads the record while the window takes no input, so no press
  // changes it meanwhile.
  std::optional<ReplayedSvgSave> saved;
  const LongWork::Outcome outcome =
      Work_.Wait(QStringLiteral("Сохраняю рисунок…"),
                 [&saved, &path, record](RunControl& control) -> std::optional<std::string> {
                   saved = SaveReplayedSvg(LocalPath(path), *record, &control);
                   return std::nullopt;
                 });
  if (!outcome.Started || outcome.Cancelled) return false;
  if (outcome.Report) {
    // Memory ran out for the work itself; no file was placed.
    ShowErrorBox(&Window_, *outcome.Report);
    return false;
  }
  if (saved->Failure) {
    ShowFailure(FileTask::SavePicture, path, *saved->Failure);
    return false;
  }
  if (saved->Replay.End == ReplayEnd::Cancelled) return false;
  if (saved->Replay.End != ReplayEnd::Done) {
    ShowFailure(FileTask::SavePicture, path, DetailFailure(ReplayRefusalText(saved->Replay)));
    return false;
  }
  return true;
}

void FileActions::CopyPicture() {
  // A copy: the clipboard keeps its image while the surface goes on changing.
  auto data = std::make_unique<QMimeData>();
  data->setImageData(Surface_.RgbCopy());
  const PressRecord* record = Presses ? Presses() : nullptr;
  if (record != nullptr && ReplayedCommandsAtMost(*record) <= kCopiedSvgCommands) {
    // Without the SVG (memory ran out, a command file changed since it ran)
    // the image alone is copied, as before there was an SVG.
    try {
      const ReplayedSvgText svg = ReplayedSvgTextOf(*record);
      if (svg.Replay.End == ReplayEnd::Done) {
        data->setData(kSvgMimeType,
                      QByteArray(svg.Text.data(), static_cast<qsizetype>(svg.Text.size())));
      }
    } catch (const std::bad_alloc&) {
    }
  }
  QGuiApplication::clipboard()->setMimeData(data.release());
}

bool FileActions::OpenCommandsFrom(const QString& path) {
  SetLastFolder(QFileInfo(path).absolutePath());
  if (!OpenInto(path)) return false;
  emit Opened(path);
  return true;
}

bool FileActions::OpenExample(const QString& path) {
  return OpenInto(path);
}

bool FileActions::OpenInto(const QString& path) {
  if (IsSystemFileName(path.toStdString())) return OpenSystemFrom(path);
  if (IsCollectionFileName(path.toStdString()) && OpenCollection) return OpenCollection(path);
  FileRead file = ReadFileBytes(path);
  if (!file.Failure) {
    // The room the field wants for typing may not fit beside a long text;
    // it is made before the field is touched, so the field keeps its text
    // then, and the failure is this file's.
    try {
      FieldModel::MakeRoom(file.Bytes);
      Fields_.Commands.SetText(std::move(file.Bytes));
      return true;
    } catch (const std::bad_alloc&) {
      file.Failure = FileFailure{FileReason::OutOfMemory, 0, {}};
    }
  }
  ShowFailure(FileTask::OpenCommands, path, *file.Failure);
  return false;
}

bool FileActions::OpenSystemFrom(const QString& path) {
  const SystemFileOpened read = ReadSystemFileAt(path);
  if (!read.File) {
    ShowFailure(FileTask::OpenSystem, path, *read.Failure);
    return false;
  }
  PutSystem(*read.File);
  return true;
}

void FileActions::PutSystem(const SystemFile& file) {
  Fields_.Commands.SetSystem(file.Expansion);
  const auto type = [](CommandField& field, const std::optional<std::string>& text) {
    if (text && field.Text() != *text) field.SetText(*text);
  };
  type(Fields_.Step, file.Ahead);
  type(Fields_.Angle, file.Right);
}

bool FileActions::SaveCommandsTo(const QString& path) {
  if (IsSystemFileName(path.toStdString())) return SaveSystemTo(path);
  if (const LSystemExpansion* system = Fields_.Commands.System()) {
    return SaveExpansionTo(path, *system);
  }
  // Written from the field's own bytes: a hundred million commands are not
  // copied, and so cannot fail to fit a second time. The field has them back
  // before a failure is shown.
  std::optional<FileFailure> failure;
  Fields_.Commands.UseBytes(
      [&](const std::string& bytes) { failure = SaveAtomically(path, bytes); });
  if (failure) ShowFailure(FileTask::SaveCommands, path, *failure);
  return !failure;
}

bool FileActions::SaveExpansionTo(const QString& path, const LSystemExpansion& expansion) {
  // The work keeps its own copy of the system, a few rules, so the field is
  // free to change once the save has ended whatever way it ends.
  std::optional<FileFailure> failure;
  const LongWork::Outcome outcome =
      Work_.Wait(QStringLiteral("Сохраняю команды…"),
                 [&failure, &path, expansion](RunControl& control) -> std::optional<std::string> {
                   ExpansionSource source(expansion);
                   failure = SaveAtomically(path, source, control);
                   return std::nullopt;
                 });
  if (!outcome.Started || outcome.Cancelled) return false;
  if (failure) ShowFailure(FileTask::SaveCommands, path, *failure);
  return !failure;
}

bool FileActions::SaveSystemTo(const QString& path) {
  // None while the field holds text, which SaveSystem refuses.
  std::optional<SystemFile> file;
  if (const LSystemExpansion* system = Fields_.Commands.System()) {
    file = SystemFileOf(*system, Fields_.Step.Text(), Fields_.Angle.Text());
  }
  const std::optional<FileFailure> failure = SaveSystem(LocalPath(path), file);
  if (failure) ShowFailure(FileTask::SaveSystem, path, *failure);
  return !failure;
}

void FileActions::OpenAfterStart(const QString& path) {
  QTimer::singleShot(0, this, [this, path] { OpenCommandsFrom(path); });
}

void FileActions::OpenDropped(const QString& path) {
  // The source of the drag waits until the drop returns; the file is opened,
  // and a failure shown, once it has.
  QTimer::singleShot(0, this, [this, path] {
    if (Enabled_) OpenCommandsFrom(path);
  });
}

void FileActions::ShowFailure(FileTask task, const QString& path, const FileFailure& failure) {
  ShowErrorBox(&Window_, FileErrorText(task, path, failure));
}

bool FileActions::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (Enabled_ && DroppedLocalFile(drag->mimeData())) {
        drag->acceptProposedAction();
      } else {
        drag->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const std::optional<QString> path =
          Enabled_ ? DroppedLocalFile(drop->mimeData()) : std::nullopt;
      if (!path) {
        drop->ignore();
        return true;
      }
      drop->acceptProposedAction();
      OpenDropped(*path);
      return true;
    }
    default: return QObject::eventFilter(watched, event);
  }
}

}  // namespace cherepakha
