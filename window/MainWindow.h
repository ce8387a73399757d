#pragma once

// The frame around the window: a menu bar above TForm1, whose client area
// keeps its designed size and every control its place.

#include <QMainWindow>
#include <QStringList>

class QAction;
class QMenu;

namespace cherepakha {

class TForm1;

// The program's top-level window. TForm1 is its central widget, and the menu
// bar belongs to the frame, as a menu does on the platform the window was
// designed for: the frame is as much taller as the bar is high, and TForm1
// stays 553 × 479 with its status bars at its own bottom edge.
//
// The menus show the actions that TForm1's file and L-system actions already
// own, the same QAction objects as the surface's context menu and the
// shortcuts, so an item, its shortcut and its context-menu entry are one
// thing, enabled and disabled together:
//   Файл       Открыть команды…, Сохранить команды…, Сохранить рисунок…,
//              Копировать рисунок, the files opened last, Выход
//   L-система  L-система…, Подобрать шаг, the shipped examples by name
//   Справка    Язык команд, О программе
// F10 opens the first menu and Alt alone moves into the bar, so every item
// is reachable from the keyboard.
//
// Closing the frame is TForm1's decision: the close is handed to it, and the
// frame closes when TForm1 does, then or later (a run at work may have to
// stop first).
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);

  TForm1* const Form1;

  QMenu* const FileMenu;
  QMenu* const RecentMenu;  // "Последние файлы", inside FileMenu
  QMenu* const SystemMenu;
  QMenu* const HelpMenu;

  QAction* const QuitAction;          // Ctrl+Q, "Выход"
  QAction* const FitStepAction;       // "Подобрать шаг"
  QAction* const CommandsHelpAction;  // F1, "Язык команд"
  QAction* const AboutAction;         // "О программе"

  // The files opened last, newest first, at most kRecentCount; each is an
  // item of RecentMenu that opens it again.
  static constexpr int kRecentCount = 8;
  const QStringList& RecentFiles() const { return Recent_; }
  void SetRecentFiles(const QStringList& paths);

  // The examples listed under "L-система" come from `folder` (empty: the
  // installed ones); the L-system dialog lists the same.
  void SetExamplesFolder(const QString& folder);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddRecentFile(const QString& path);
  void ShowRecentFiles();
  void ShowExamples();
  // Fits the step to what the command field holds and types it into
  // "Вперед".
  void FitStep();
  void SetBusy(bool busy);

  QStringList Recent_;
  QList<QAction*> ExampleActions_;
  QAction* ExamplesEnd_ = nullptr;
  bool Busy_ = false;
  // Set while the frame hands its close to TForm1, so that TForm1 hiding
  // then is not taken for a close of its own.
  bool Closing_ = false;
};

}  // namespace cherepakha
