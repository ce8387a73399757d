// The frame around the window: the menu bar above the designed client area,
// every item with its shortcut, each reached through its menu as a person
// reaches it, and the close handed to TForm1.
#include "MainWindow.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "ClickAndWait.h"
#include "CommandField.h"
#include "FileActions.h"
#include "FormFit.h"
#include "LSystemDialog.h"
#include "LSystemRun.h"
#include "ModalDialog.h"
#include "OffscreenApplication.h"
#include "ProgramIcon.h"
#include "StatusBar.h"
#include "StepFit.h"
#include "SurfaceView.h"
#include "SystemDialogAction.h"
#include "SystemFile.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "Unit1.h"

namespace cherepakha {
namespace {

// Initialising this constant registers the test environment during static start-up. The
// QApplication itself exists only once the tests run, so no widget may be created at namespace
// scope.
[[maybe_unused]] const bool kApplication = UseOffscreenApplication();

// The one example in the folder of each Frame test. Its first line supplies both the menu text
// "Квадрат" and the tooltip "A square", and the values 50 and 90 are what the Ahead and Right
// fields must show once it is chosen.
const std::string kSquareFile =
    "# Квадрат (A square)\naxiom F\nrule F=F+F+F+F\niterations 1\nahead 50\nright 90\n";

// Gives each test a fresh window and fresh folders, and replaces the file question with a recorded
// one. A test sets Answer before an action that asks for a file, and reads afterwards from Asked
// what was asked.
class Frame : public testing::Test {
 protected:
  void SetUp() override {
    // Written before the folder is handed over, so that the example exists whenever the window
    // reads the folder.
    Examples.Write("square.lsys", kSquareFile);
    Window.SetExamplesFolder(Q(Examples.Path()));
    // Answer is read when the question comes, not when this is installed, so a test can change it
    // between two actions.
    Window.Form1->Files()->Choose = [this](const FileQuestion& question) {
      Asked.push_back(question);
      return Answer;
    };
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    ASSERT_TRUE(Activate());
  }

  // Tries up to five times to make the window the active one. What counts is the state after the
  // 20 ms pause, in which pending events run, so an activation that is lost again at once leads to
  // another try.
  bool Activate() {
    for (int tries = 0; tries < 5; ++tries) {
      Window.activateWindow();
      if (QTest::qWaitForWindowActive(&Window)) QTest::qWait(20);
      if (QApplication::activeWindow() == &Window) return true;
    }
    return false;
  }

  // Chooses `item` as a person does from the keyboard: the menu opened from
  // the bar, Down until the item is the active one, then Return.
  void ChooseFromMenu(QMenu* menu, QAction* item) {
    // A failed ASSERT leaves only this helper. The calling test goes on, and its own checks then
    // report the missing effect as well.
    ASSERT_TRUE(Activate());
    Window.menuBar()->setActiveAction(menu->menuAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) << "the menu stayed shut";
    // The active item may be none at first, so the item is compared before each press. Down wraps
    // round at the end of a menu, so without the limit of 30 an item that cannot be reached would
    // keep the loop running forever.
    for (int presses = 0; menu->activeAction() != item; ++presses) {
      ASSERT_LT(presses, 30) << "Down never reached " << item->text().toStdString();
      QTest::keyClick(menu, Qt::Key_Down);
    }
    // Return triggers a plain item, but for an item that holds a submenu it opens that submenu.
    QTest::keyClick(menu, Qt::Key_Return);
  }

  MainWindow Window;
  TempDir Dir;
  TempDir Examples;
  std::vector<FileQuestion> Asked;
  QString Answer;
};

// The title bar and the task switcher show the turtle, and the desktop finds
// the entry the program announces.
TEST(ProgramIcon, ComesAtEverySizeAndTheDesktopEntryExists) {
  const QIcon icon = ProgramIcon();
  for (const int size : {16, 32, 48, 256}) {
    // QIcon may return a pixmap smaller than the one asked for, so comparing the size shows that
    // the icon really fills each of these sizes.
    const QImage image = icon.pixmap(size, size).toImage();
    EXPECT_EQ(image.size(), QSize(size, size)) << size;
    // The turtle's green shell at the centre.
    const QColor centre = image.pixelColor(size / 2, size / 2);
    EXPECT_GT(centre.green(), centre.red()) << size;
  }
  const std::string entry = std::string(SHARE_DIR) + "/applications/" + kDesktopEntry + ".desktop";
  // "(missing)" is the text that stands for a file that is not there, so this check separates an
  // absent entry from one with the wrong icon line.
  EXPECT_NE(FileContent(entry), "(missing)") << entry;
  EXPECT_NE(FileContent(entry).find("Icon=cherepakha"), std::string::npos);
}

TEST_F(Frame, ClientAreaKeepsItsDesignedSizeBelowTheMenuBar) {
  const TForm1& form = *Window.Form1;
  EXPECT_EQ(Window.centralWidget(), &form);
  EXPECT_EQ(Window.windowTitle().toStdString(), "Form1");
  EXPECT_EQ(Window.pos(), QPoint(224, 204));
  // The bar's height depends on font and style, so it is measured instead of fixed. With a bar 22
  // high, the form would start at y = 22 and the window would be 553 by 501.
  const int bar = Window.menuBar()->height();
  EXPECT_GT(bar, 0);
  EXPECT_EQ(form.size(), QSize(553, 479));
  EXPECT_EQ(form.geometry().topLeft(), QPoint(0, bar));
  EXPECT_EQ(Window.size(), QSize(553, 479 + bar));
  // The form's outline and layout follow the client area, not the frame.
  EXPECT_EQ(form.Behaviour().Client().Width, 553);
  EXPECT_EQ(form.Behaviour().Client().Height, 479);
  // Child positions count from the form's corner, so the bar's height does not enter them. Algo
  // ends at 88 + 465 = 553, the form's right edge, and the status bar at 460 + 19 = 479, its
  // bottom.
  EXPECT_EQ(form.Image1->geometry(), QRect(8, 8, 400, 400));
  EXPECT_EQ(form.Algo->geometry(), QRect(88, 416, 465, 21));
  EXPECT_EQ(form.StatusBar1->geometry(), QRect(0, 460, 553, 19));
}

struct Item {
  const char* Menu;
  const char* Text;
  const char* Shortcut;
};

// Writes each item as its text, a bar and its shortcut, in menu order and without separators. An
// item with no shortcut ends in the bar, as in "Выход|Ctrl+Q" against "Последние файлы|".
std::vector<std::string> Entries(const QMenu* menu) {
  std::vector<std::string> entries;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    entries.push_back(action->text().toStdString() + "|" +
                      action->shortcut().toString().toStdString());
  }
  return entries;
}

TEST_F(Frame, EveryItemIsThereWithItsShortcut) {
  EXPECT_EQ(Window.menuBar()->accessibleName().toStdString(), "Главное меню");
  std::vector<std::string> titles;
  for (const QAction* action : Window.menuBar()->actions()) {
    titles.push_back(action->text().toStdString());
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"&Файл", "&L-система", "&Справка"}));

  EXPECT_EQ(
      Entries(Window.FileMenu),
      (std::vector<std::string>{"Открыть команды…|Ctrl+O", "Сохранить команды…|Ctrl+Shift+S",
                                "Сохранить рисунок…|Ctrl+S", "Копировать рисунок|Ctrl+Shift+C",
                                "Последние файлы|", "Выход|Ctrl+Q"}));
  // The example is the last entry of this menu. Other tests rely on that when they reach it
  // through actions().last().
  EXPECT_EQ(Entries(Window.SystemMenu),
            (std::vector<std::string>{"L-система…|Ctrl+L", "Подобрать шаг|", "Квадрат|"}));
  EXPECT_EQ(Entries(Window.HelpMenu), (std::vector<std::string>{"Язык команд|F1", "О программе|"}));

  // One action each: the menu, the surface's context menu and the shortcut
  // are the same object.
  const FileActions& files = *Window.Form1->Files();
  const QList<QAction*> surface = Window.Form1->Image1->actions();
  for (QAction* action : {files.OpenCommandsAction, files.SaveCommandsAction,
                          files.SavePictureAction, files.CopyPictureAction}) {
    EXPECT_TRUE(Window.FileMenu->actions().contains(action)) << action->text().toStdString();
    EXPECT_TRUE(surface.contains(action)) << action->text().toStdString();
  }
  EXPECT_TRUE(Window.SystemMenu->actions().contains(Window.Form1->Systems()->Action));
  // The example's English name is its tooltip.
  EXPECT_EQ(Window.SystemMenu->actions().last()->toolTip().toStdString(), "A square");
}

TEST_F(Frame, F10OpensTheFirstMenu) {
  // The key is sent to a field that has the focus, so the test shows that F10 opens the menu even
  // while the person is typing.
  Window.Form1->Ahead->setFocus();
  QTest::keyClick(Window.Form1->Ahead, Qt::Key_F10);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Window.FileMenu->isVisible(); }, 2000));
  QTest::keyClick(Window.FileMenu, Qt::Key_Escape);
}

// The steps share one window and one list of questions, so their order matters: the saves need the
// first command string, the recent file needs the open before it, and quitting comes last because
// it hides the window.
TEST_F(Frame, FileItemsActThroughTheMenu) {
  const FileActions& files = *Window.Form1->Files();
  Window.Form1->Algo->SetText("F+F+F");

  Answer = Q(Dir.File("команды.txt"));
  ChooseFromMenu(Window.FileMenu, files.SaveCommandsAction);
  EXPECT_EQ(FileContent(Dir.File("команды.txt")), "F+F+F");

  Answer = Q(Dir.File("рисунок.png"));
  ChooseFromMenu(Window.FileMenu, files.SavePictureAction);
  EXPECT_NE(FileContent(Dir.File("рисунок.png")), "(missing)");

  // Emptied first, so that the comparison below cannot be met by a picture left from before.
  QApplication::clipboard()->clear();
  ChooseFromMenu(Window.FileMenu, files.CopyPictureAction);
  // Both sides are brought to one pixel format, because images of different formats could differ
  // though they show the same picture.
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
            Window.Form1->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32));

  Answer = Q(Dir.Write("другие.txt", "FF-FF"));
  ChooseFromMenu(Window.FileMenu, files.OpenCommandsAction);
  EXPECT_EQ(Window.Form1->AlgoText(), "FF-FF");
  const std::vector<FileTask> tasks = {FileTask::SaveCommands, FileTask::SavePicture,
                                       FileTask::OpenCommands};
  // Four items were chosen but only three questions are expected, since copying needs no file. The
  // check is fatal because the loop below indexes Asked by the size of tasks.
  ASSERT_EQ(Asked.size(), tasks.size());
  for (std::size_t i = 0; i < tasks.size(); ++i) EXPECT_EQ(Asked[i].Task, tasks[i]) << i;

  // The file opened is the first of the last files, and opens again from there.
  ASSERT_EQ(Window.RecentFiles(), QStringList{Q(Dir.File("другие.txt"))});
  ASSERT_TRUE(Window.RecentMenu->isEnabled());
  ASSERT_EQ(Window.RecentMenu->actions().size(), 1);
  EXPECT_EQ(Window.RecentMenu->actions()[0]->text().toStdString(), "&1 другие.txt");
  // Changes the field first, so that "FF-FF" can come back only by opening the recent file.
  Window.Form1->Algo->SetText("F");
  ChooseFromMenu(Window.FileMenu, Window.RecentMenu->menuAction());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window.RecentMenu->isVisible(); }, 2000));
  // With a single entry, Down lands on it whether or not it was already active when the submenu
  // opened.
  QTest::keyClick(Window.RecentMenu, Qt::Key_Down);
  QTest::keyClick(Window.RecentMenu, Qt::Key_Return);
  EXPECT_EQ(Window.Form1->AlgoText(), "FF-FF");

  ChooseFromMenu(Window.FileMenu, Window.QuitAction);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Window.isVisible(); }, 2000)) << "Выход left it open";
}

TEST_F(Frame, RecentFilesAreNewestFirstWithoutRepeats) {
  Window.SetRecentFiles({QStringLiteral("/a/1.txt"), QStringLiteral("/a/2.lsys")});
  const QString opened = Q(Dir.Write("3.txt", "F"));
  ASSERT_TRUE(Window.Form1->Files()->OpenCommandsFrom(opened));
  ASSERT_TRUE(Window.Form1->Files()->OpenCommandsFrom(Q(Dir.Write("4.txt", "F"))));
  ASSERT_TRUE(Window.Form1->Files()->OpenCommandsFrom(opened));
  // The list goes from 1, 2 to 3, 1, 2, then to 4, 3, 1, 2. Opening 3 again moves it to the front
  // instead of adding it twice, which gives 3, 4, 1, 2.
  EXPECT_EQ(Window.RecentFiles(),
            (QStringList{opened, Q(Dir.File("4.txt")), QStringLiteral("/a/1.txt"),
                         QStringLiteral("/a/2.lsys")}));
  QStringList many;
  // Twenty different paths, so the cut to kRecentCount cannot be the work of dropping repeats.
  for (int i = 0; i < 20; ++i) many.append(QStringLiteral("/f/%1.txt").arg(i));
  Window.SetRecentFiles(many);
  EXPECT_EQ(Window.RecentFiles().size(), MainWindow::kRecentCount);
  EXPECT_EQ(Window.RecentMenu->actions().size(), MainWindow::kRecentCount);
}

TEST_F(Frame, SystemItemsActThroughTheMenu) {
  // An example by name: its system, step and angle, and no folder taken.
  const QString folderBefore = Window.Form1->Files()->LastFolder();
  ChooseFromMenu(Window.SystemMenu, Window.SystemMenu->actions().last());
  // The expected system is read from the same text that was written to the example file, so the
  // menu's result is compared with a direct reading.
  const SystemFileRead square = ReadSystemFile(kSquareFile);
  ASSERT_NE(Window.Form1->Algo->System(), nullptr);
  EXPECT_EQ(*Window.Form1->Algo->System(), square.File.Expansion);
  EXPECT_EQ(Window.Form1->Ahead->Text(), "50");
  EXPECT_EQ(Window.Form1->Right->Text(), "90");
  EXPECT_EQ(Window.Form1->Files()->LastFolder(), folderBefore);
  EXPECT_TRUE(Window.RecentFiles().isEmpty()) << "an example is no file of the person's";

  // "Подобрать шаг" fits the system shown centred, as the dialog does by
  // default: it types the step and sets the turtle down at the start.
  const auto centredFit = [&](const LSystemExpansion& expansion) {
    // The fit begins from the engine's state at the moment of the call. It must therefore be
    // worked out before the menu action, which moves the turtle. The 90 matches the angle in the
    // Right field.
    ExpansionSource commands(expansion);
    return FitStep(Window.Form1->Behaviour().Engine().State(), 90, commands, FitPlace::Centred,
                   {kSurfaceSize, kSurfaceSize, kSurfaceFitMargin});
  };
  const StepFit expected = centredFit(square.File.Expansion);
  ASSERT_EQ(expected.Outcome, StepFitOutcome::Found);
  ASSERT_TRUE(expected.Start);
  // With a start of 0, 0 the position checks below could pass for a turtle that was never moved.
  ASSERT_NE(*expected.Start, (FitStart{0, 0})) << "the square grows to one side";
  ChooseFromMenu(Window.SystemMenu, Window.FitStepAction);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Window.Form1->Busy(); }, 20000));
  EXPECT_EQ(Window.Form1->Ahead->Text(), expected.StepText);
  EXPECT_EQ(Window.Form1->Behaviour().Engine().State().X, expected.Start->X);
  EXPECT_EQ(Window.Form1->Behaviour().Engine().State().Y, expected.Start->Y);

  // And for a plain command string, as the commands it holds, from where the
  // first fit set the turtle down.
  Window.Form1->Algo->SetText("FF+FF");
  // A system with no rules and no iterations expands to its axiom, so this stands for exactly the
  // typed commands "FF+FF".
  const StepFit plain = centredFit(LSystemExpansion{LSystem{"FF+FF", {}}, 0});
  ASSERT_TRUE(plain.Start);
  ChooseFromMenu(Window.SystemMenu, Window.FitStepAction);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Window.Form1->Busy(); }, 20000));
  EXPECT_EQ(Window.Form1->Ahead->Text(), plain.StepText);
  EXPECT_EQ(Window.Form1->Behaviour().Engine().State().X, plain.Start->X);
  EXPECT_EQ(Window.Form1->Behaviour().Engine().State().Y, plain.Start->Y);

  // The choice from the menu may not return until the dialog closes, so the rejection is queued
  // beforehand and runs inside the dialog's own event loop.
  bool opened = HandleModalDuring<LSystemDialog>(
      [&] { ChooseFromMenu(Window.SystemMenu, Window.Form1->Systems()->Action); },
      [](LSystemDialog& dialog) { dialog.reject(); }, 2000);
  EXPECT_TRUE(opened) << "no L-system dialog";
}

TEST_F(Frame, HelpItemsActThroughTheMenu) {
  ChooseFromMenu(Window.HelpMenu, Window.CommandsHelpAction);
  // The help does not block: the menu choice returns while it is open, so it is looked up by
  // object name among the window's children.
  auto* help = Window.findChild<QDialog*>(QStringLiteral("CommandsHelp"));
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  const QString text = help->findChild<QTextBrowser*>()->toPlainText();
  for (const char* words :
       {"F", "поворот вправо", "Любой другой символ пропускается", "Ctrl+L", "F10"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;
  }
  help->close();

  SeenBox about;
  HandleModalDuring<QMessageBox>(
      [&] { ChooseFromMenu(Window.HelpMenu, Window.AboutAction); },
      [&](QMessageBox& box) {
        // Everything is copied before done() ends the box, because the test looks at the values
        // only after the box has closed.
        about = {true, box.windowTitle().toStdString(), box.text().toStdString(), box.icon()};
        box.done(QMessageBox::Ok);
      },
      2000);
  ASSERT_TRUE(about.Shown);
  EXPECT_EQ(about.Caption, "О программе");
  EXPECT_NE(about.Text.find(PROJECT_VERSION), std::string::npos) << about.Text;
  EXPECT_NE(about.Text.find("MIT"), std::string::npos) << about.Text;
}

TEST_F(Frame, ItemsWaitWhileAClickWorks) {
  Window.Form1->Ahead->SetText("0.001");
  Window.Form1->Right->SetText("90");
  // Each iteration doubles the number of X and Y and adds one F for each of them, so 30 iterations
  // give 2^30 F, over a thousand million. The run is thus still going while the items are checked.
  Window.Form1->Algo->SetSystem(LSystemExpansion{{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}}, 30});
  Window.Form1->Button5->click();
  ASSERT_TRUE(Window.Form1->Busy());
  EXPECT_FALSE(Window.FitStepAction->isEnabled());
  EXPECT_FALSE(Window.SystemMenu->actions().last()->isEnabled()) << "an example";
  EXPECT_FALSE(Window.Form1->Files()->OpenCommandsAction->isEnabled());
  EXPECT_TRUE(Window.AboutAction->isEnabled());
  Window.Form1->Work().Cancel();
  // Cancel only asks the work to stop. The event loop has to run until the form is no longer busy,
  // and only then are the items checked again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Window.Form1->Busy(); }, 20000));
  EXPECT_TRUE(Window.FitStepAction->isEnabled());
  EXPECT_TRUE(Window.SystemMenu->actions().last()->isEnabled());
}

// Stands for a TForm1 that holds its close back until its work has stopped.
class HoldClose : public QObject {
 public:
  bool Holding = true;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Close || !Holding) return false;
    // A close event starts out accepted, so swallowing it is not enough: unless it is ignored
    // here, the sender would take the close as granted.
    event->ignore();
    return true;
  }
};

TEST_F(Frame, CloseIsTheFormsToDecide) {
  HoldClose hold;
  Window.Form1->installEventFilter(&hold);
  Window.close();
  // Gives a close that was merely delayed the time to show itself before the window is checked.
  QTest::qWait(50);
  EXPECT_TRUE(Window.isVisible()) << "closed though the form held it back";
  EXPECT_TRUE(Window.Form1->isVisible());

  // The form closes itself later: the frame goes with it.
  hold.Holding = false;
  Window.Form1->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Window.isVisible(); }, 2000));
}

TEST_F(Frame, CloseReachesTheForm) {
  bool formAsked = false;
  class Spy : public QObject {
   public:
    explicit Spy(bool& asked) : Asked_(asked) {}

   protected:
    bool eventFilter(QObject*, QEvent* event) override {
      // Only notes the event. Returning false passes it on to the form, so the close takes its
      // normal course.
      if (event->type() == QEvent::Close) Asked_ = true;
      return false;
    }

   private:
    bool& Asked_;
  } spy(formAsked);
  Window.Form1->installEventFilter(&spy);
  EXPECT_TRUE(Window.close());
  EXPECT_TRUE(formAsked);
  EXPECT_FALSE(Window.isVisible());
}

}  // namespace
}  // namespace cherepakha
