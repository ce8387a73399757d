#pragma once

// The window's file actions: opening and saving commands, systems and
// pictures, and files dropped on the window.

#include <cstdint>
#include <functional>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>

#include "FileError.h"
#include "PressRecord.h"
#include "SystemFile.h"

class QAction;
class QMimeData;

namespace cherepakha {

class CommandField;
class LongWork;
class SurfaceView;

// The fields that files are opened into: the command field, and the step and
// angle fields that a system file's texts are typed into.
struct CommandFields {
  CommandField& Commands;  // Algo
  CommandField& Step;      // Ahead
  CommandField& Angle;     // Right
};

// What a file dialog asks the user.
struct FileQuestion {
  FileTask Task;
  QString Caption;      // "Сохранить рисунок"
  QString Proposed;     // the folder to open in; for a save, the proposed file in it
  QStringList Filters;  // "Рисунок PNG (*.png)", the first one chosen
};

// The longest drawing, in commands made again (ReplayedCommandsAtMost), that
// "Копировать рисунок" also puts on the clipboard as SVG: made again at once,
// on the window's thread, in a few milliseconds, and a text of a few
// megabytes at most.
inline constexpr uint64_t kCopiedSvgCommands = 100000;

// Asks the user for a file's path; an empty path when they changed their mind.
using ChooseFile = std::function<QString(const FileQuestion& question)>;

// Asks with Qt's file dialog, modal over `parent`.
QString ChooseWithFileDialog(QWidget* parent, const FileQuestion& question);

// The picture out of the window and command files into it: saving the surface
// as PNG or BMP, or the drawing as SVG, copying it to the clipboard, opening
// a command file into the command field and saving the command string. Each is an action with a
// shortcut anywhere in the window and an entry on the surface's context menu
// (and on the frame's "Файл" menu, the same action);
// a file dropped on the window, or on a field (OpenDropped), is opened. This
// is the one reader of command files: Ctrl+O, drops and the start file.
//
// A file named "*.lsys" (IsSystemFileName) is a system file wherever a
// command file can be given: opening it puts its L-system into the command
// field and its step and angle texts, when it has them, into their fields. Saving the commands
// while the field shows an L-system writes its expansion a piece at a time,
// never built, as the window's long work (progress, cancel); saving them
// under a "*.lsys" name writes the system file instead.
//
// Files are written atomically. Every failure is shown in the window's error
// box with the system's reason and leaves the surface, the status and the
// fields as they were. While a click works the actions are disabled and drops
// are refused, as the buttons are; the window says when (SetEnabled).
class FileActions : public QObject {
  Q_OBJECT

 public:
  // Adds the actions to `window` and its `surface`, listens for drops on the
  // window, opens command files into `fields` and saves expansions as `work`.
  FileActions(QWidget& window, SurfaceView& surface, CommandFields fields, LongWork& work);

  // Chooses the files; tests replace it to answer without a modal dialog.
  ChooseFile Choose;

  // The presses since the window's last reset, which an SVG picture is made
  // from by drawing them again (ReplayPresses); read only while no click
  // works. Unset, or null, a picture is saved and copied as pixels only.
  std::function<const PressRecord*()> Presses;

  // Opens a collection ("*.l", IsCollectionFileName) wherever a command file
  // can be given, returning whether an entry was put into the fields; the
  // L-system dialog's action sets it, as the entry opens in its dialog.
  // Unset, a collection opens as a command file.
  std::function<bool(const QString& path)> OpenCollection;

  QAction* const SavePictureAction;   // Ctrl+S, "Сохранить рисунок…"
  QAction* const CopyPictureAction;   // Ctrl+Shift+C, "Копировать рисунок"
  QAction* const OpenCommandsAction;  // Ctrl+O, "Открыть команды…"
  QAction* const SaveCommandsAction;  // Ctrl+Shift+S, "Сохранить команды…"

  // Enables or disables all four actions; a disabled window refuses drops.
  void SetEnabled(bool enabled);

  // The tasks with a path already chosen; each shows its failure in the error
  // box and returns whether it succeeded (a cancelled save did not).
  // A picture whose name ends in ".svg" (in any case) is the drawing since
  // the last reset as vectors: the presses made again into the SVG writer as
  // long work, with its progress and cancel, and written atomically; a
  // replay that cannot be made as the drawing was (a record lost for lack of
  // memory) is refused in the error box, no file written.
  bool SavePictureTo(const QString& path);
  bool OpenCommandsFrom(const QString& path);
  // Opens a shipped example as OpenCommandsFrom does, but keeps the folder
  // the dialogs propose and is no file of the person's own (no Opened).
  bool OpenExample(const QString& path);
  bool SaveCommandsTo(const QString& path);
  // The surface as an image on the clipboard and, for a drawing of at most
  // kCopiedSvgCommands commands since the last reset, as "image/svg+xml"
  // beside it.
  void CopyPicture();

  // Puts an L-system into the command field (one edit of the undo history)
  // and types the step and angle texts it carries into their fields, each
  // only when it differs from the field's text.
  void PutSystem(const SystemFile& file);

  // Opens `path` into the command field once the window's event loop runs, so
  // that a failure is shown over the window that has started.
  void OpenAfterStart(const QString& path);
  // Opens a file dropped on the window or on one of its fields, once the drop
  // has returned: the source of the drag waits until it has, so no box may
  // be shown meanwhile. Ignored when the window is busy by then.
  void OpenDropped(const QString& path);

  // The folder the dialogs open in: the last one a person opened from or
  // saved to, at first the Pictures folder, or home without one. The
  // L-system dialog shares it. The shipped examples' folder is never kept:
  // an installed program cannot write there.
  const QString& LastFolder() const { return LastFolder_; }
  void SetLastFolder(const QString& folder);

 signals:
  // A command or system file has been opened into the command field, from a
  // dialog, a drop, the command line or the list of files opened last.
  void Opened(const QString& path);

 protected:
  // Hears the window's drag and drop events.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Asks for a path with Choose and remembers its folder; empty if none.
  QString Ask(FileTask task, const QString& caption, const QString& proposedName,
              const QStringList& filters);
  void ShowFailure(FileTask task, const QString& path, const FileFailure& failure);
  // Opens `path` into the fields; the folder and Opened are the caller's.
  bool OpenInto(const QString& path);
  bool OpenSystemFrom(const QString& path);
  bool SaveSystemTo(const QString& path);
  bool SaveExpansionTo(const QString& path, const LSystemExpansion& expansion);
  bool SaveVectorsTo(const QString& path);

  QWidget& Window_;
  SurfaceView& Surface_;
  CommandFields Fields_;
  LongWork& Work_;
  QString LastFolder_;
  bool Enabled_ = true;
};

}  // namespace cherepakha
