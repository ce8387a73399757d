#include "MainWindow.h"

#include <optional>
#include <string>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

#include "CommandField.h"
#include "FileActions.h"
#include "HelpWindows.h"
#include "LSystem.h"
#include "SystemDialogAction.h"
#include "SystemExamples.h"
#include "Unit1.h"

namespace cherepakha {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      Form1(new TForm1(this)),
      FileMenu(menuBar()->addMenu(QStringLiteral("&Файл"))),
      RecentMenu(new QMenu(QStringLiteral("Последние файлы"), this)),
      SystemMenu(menuBar()->addMenu(QStringLiteral("&L-система"))),
      HelpMenu(menuBar()->addMenu(QStringLiteral("&Справка"))),
      QuitAction(new QAction(QStringLiteral("Выход"), this)),
      FitStepAction(new QAction(QStringLiteral("Подобрать шаг"), this)),
      CommandsHelpAction(new QAction(QStringLiteral("Язык команд"), this)),
      AboutAction(new QAction(QStringLiteral("О программе"), this)) {
  setObjectName(QStringLiteral("MainWindow"));
  // The frame takes the designed window's title and place; TForm1 inside it
  // keeps the designed client size.
  setWindowTitle(Form1->windowTitle());
  const QPoint place = Form1->pos();
  setCentralWidget(Form1);
  move(place);
  menuBar()->setObjectName(QStringLiteral("MenuBar"));
  menuBar()->setAccessibleName(QStringLiteral("Главное меню"));
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());

  FileActions& files = *Form1->Files();
  FileMenu->setObjectName(QStringLiteral("FileMenu"));
  FileMenu->addAction(files.OpenCommandsAction);
  FileMenu->addAction(files.SaveCommandsAction);
  FileMenu->addSeparator();
  FileMenu->addAction(files.SavePictureAction);
  FileMenu->addAction(files.CopyPictureAction);
  FileMenu->addSeparator();
  RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
  FileMenu->addMenu(RecentMenu);
  FileMenu->addSeparator();
  QuitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  FileMenu->addAction(QuitAction);
  connect(QuitAction, &QAction::triggered, this, &QWidget::close);
  connect(&files, &FileActions::Opened, this, &MainWindow::AddRecentFile);
  ShowRecentFiles();

  SystemMenu->setObjectName(QStringLiteral("SystemMenu"));
  SystemMenu->addAction(Form1->Systems()->Action);
  SystemMenu->addAction(FitStepAction);
  ExamplesEnd_ = SystemMenu->addSeparator();
  connect(FitStepAction, &QAction::triggered, this, &MainWindow::FitStep);
  ShowExamples();

  HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
  CommandsHelpAction->setShortcut(QKeySequence(Qt::Key_F1));
  HelpMenu->addAction(CommandsHelpAction);
  HelpMenu->addAction(AboutAction);
  connect(CommandsHelpAction, &QAction::triggered, this, [this] { ShowCommandsHelp(this); });
  connect(AboutAction, &QAction::triggered, this, [this] { ShowAbout(this); });

  // F10 opens the first menu, as menu bars elsewhere on the desktop do; from
  // there the arrows reach every item.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(f10, &QShortcut::activated, this,
          [this] { menuBar()->setActiveAction(FileMenu->menuAction()); });

  // While TForm1 works, the frame's own actions wait as TForm1's do.
  connect(Form1, &TForm1::BusyChanged, this, &MainWindow::SetBusy);
  Form1->installEventFilter(this);
}

void MainWindow::SetRecentFiles(const QStringList& paths) {
  Recent_ = paths.mid(0, kRecentCount);
  ShowRecentFiles();
}

void MainWindow::SetExamplesFolder(const QString& folder) {
  Form1->Systems()->ExamplesFolder = folder;
  ShowExamples();
}

void MainWindow::AddRecentFile(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  Recent_.removeAll(absolute);
  Recent_.prepend(absolute);
  SetRecentFiles(Recent_);
}

void MainWindow::ShowRecentFiles() {
  RecentMenu->clear();
  for (int i = 0; i < Recent_.size(); ++i) {
    const QString path = Recent_[i];
    // "&1 dragon.lsys": the digit picks it from the keyboard, the tooltip
    // tells two files of one name apart.
    QAction* item =
        RecentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
    item->setToolTip(QDir::toNativeSeparators(path));
    item->setData(path);
    connect(item, &QAction::triggered, this,
            [this, path] { Form1->Files()->OpenCommandsFrom(path); });
  }
  RecentMenu->setToolTipsVisible(true);
  RecentMenu->setEnabled(!Busy_ && !Recent_.isEmpty());
}

void MainWindow::ShowExamples() {
  for (QAction* item : ExampleActions_) delete item;
  ExampleActions_.clear();
  const QString folder = Form1->Systems()->ExamplesFolder.isEmpty()
                             ? InstalledExamplesFolder()
                             : Form1->Systems()->ExamplesFolder;
  for (const SystemExample& example : ListSystemExamples(folder)) {
    auto* item = new QAction(example.Name, this);
    item->setToolTip(example.EnglishName);
    item->setEnabled(!Busy_);
    const QString path = example.Path;
    connect(item, &QAction::triggered, this, [this, path] { Form1->Files()->OpenExample(path); });
    SystemMenu->addAction(item);
    ExampleActions_.append(item);
  }
  SystemMenu->setToolTipsVisible(true);
  ExamplesEnd_->setVisible(!ExampleActions_.isEmpty());
}

void MainWindow::FitStep() {
  if (Busy_) return;
  // What the command field holds: its system, or its text as a system of no
  // rounds, which walks the same commands.
  std::optional<LSystemExpansion> expansion;
  if (const LSystemExpansion* system = Form1->Algo->System()) {
    expansion = *system;
  } else {
    expansion = LSystemExpansion{LSystem{Form1->Algo->Text(), {}}, 0};
  }
  // Centred, as the dialog fits by default and its OK applies: the step is
  // typed and the turtle set down at the start without drawing. From where
  // the turtle stands, a drawing that grows to one side could use only that
  // side of the surface.
  const std::optional<FoundStep> found = Form1->Systems()->Fit(
      *expansion, QString::fromStdString(Form1->Right->Text()), FitPlace::Centred);
  if (!found) return;
  Form1->Ahead->SetText(found->Step.toStdString());
  if (found->Start && Form1->Systems()->SetTurtleDown) Form1->Systems()->SetTurtleDown(*found->Start);
}

void MainWindow::SetBusy(bool busy) {
  Busy_ = busy;
  FitStepAction->setEnabled(!busy);
  for (QAction* item : ExampleActions_) item->setEnabled(!busy);
  RecentMenu->setEnabled(!busy && !Recent_.isEmpty());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // TForm1 may refuse for now, and close itself once its work has stopped;
  // eventFilter then closes the frame.
  Closing_ = true;
  const bool closed = Form1->isHidden() || Form1->close();
  Closing_ = false;
  event->setAccepted(closed);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // TForm1 closed itself (a close it had held back): the frame follows, once
  // TForm1's own close has returned.
  if (watched == Form1 && event->type() == QEvent::Close && !Closing_) {
    QTimer::singleShot(0, this, [this] {
      if (Form1->isHidden()) close();
    });
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace cherepakha
